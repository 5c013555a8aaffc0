// The reference for key-to-echo latency: the least a raw-mode terminal program
// does to echo a key. It opens the terminal, sets raw mode as the program does
// and writes back every byte it reads, until the terminal closes.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main() {
    int tty = open("/dev/tty", O_RDWR);
    if (tty < 0) return 1;
    termios settings{};
    if (tcgetattr(tty, &settings) != 0) return 1;
    settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(tty, TCSANOW, &settings) != 0) return 1;
    char bytes[4096];
    for (;;) {
        ssize_t n = read(tty, bytes, sizeof bytes);
        if (n <= 0) return 0;
        if (write(tty, bytes, static_cast<size_t>(n)) != n) return 1;
    }
}
