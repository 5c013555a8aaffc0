// Prints the keys the decoder makes of what the terminal sends, with the bytes
// of each. Typing q twice, or Ctrl-C twice, ends it.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/keys/key_decoder.hpp"
#include "core/keys/key_name.hpp"

namespace {

using tasvenko::Key;
using tasvenko::KeyDecoder;

std::string hex(const std::string& bytes) {
    std::string text;
    char buffer[4];
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x ", b);
        text += buffer;
    }
    return text;
}

bool endsTheDump(Key key, Key previous) {
    return key == previous && (key.isCharacter('q') || key.isCharacter(3));
}

}  // namespace

int main() {
    const int tty = open("/dev/tty", O_RDWR);
    termios saved{};
    if (tty < 0 || tcgetattr(tty, &saved) != 0) {
        std::perror("keydump: /dev/tty");
        return 1;
    }
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(tty, TCSANOW, &raw);
    std::printf("erase character %d; type q q or Ctrl-C Ctrl-C to end\r\n", saved.c_cc[VERASE]);

    KeyDecoder decoder(saved.c_cc[VERASE]);
    std::string bytes;  // read since the last key was printed
    Key previous;
    bool done = false;
    while (!done) {
        pollfd waiting{tty, POLLIN, 0};
        const int timeout = decoder.awaitingMore() ? tasvenko::escapeTimeoutMilliseconds : -1;
        const int ready = poll(&waiting, 1, timeout);
        if (ready < 0) break;
        unsigned char byte = 0;
        if (ready == 0) {
            decoder.timeout();
        } else if (read(tty, &byte, 1) == 1) {
            bytes += static_cast<char>(byte);
            decoder.add(byte);
        } else {
            break;
        }
        std::vector<Key> keys;
        while (std::optional<Key> key = decoder.next()) keys.push_back(*key);
        if (keys.empty()) continue;
        // A byte that cannot continue a sequence ends it and is a key of its
        // own or the start of the next one.
        const bool byteStartsNext = ready > 0 && (keys.size() == 2 || decoder.awaitingMore());
        const std::size_t firstLength = byteStartsNext ? bytes.size() - 1 : bytes.size();
        std::string owned[2] = {bytes.substr(0, firstLength), bytes.substr(firstLength)};
        bytes.erase(0, keys.size() == 2 ? bytes.size() : firstLength);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::printf("%-16s %s\r\n", tasvenko::keyName(keys[i]).c_str(), hex(owned[i]).c_str());
            done = done || endsTheDump(keys[i], previous);
            previous = keys[i];
        }
    }
    tcsetattr(tty, TCSANOW, &saved);
    close(tty);
    return 0;
}
