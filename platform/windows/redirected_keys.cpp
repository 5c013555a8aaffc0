#include "platform/windows/redirected_keys.hpp"

namespace tasvenko {

InputEvent RedirectedKeys::nextEvent() {
    if (next_ == count_ && !ended_) readBytes();
    if (next_ < count_) return keyOfByte(bytes_[next_++]);
    return InputEvent::endOfInput();
}

void RedirectedKeys::readBytes() {
    std::uint32_t got = 0;
    // The end of a file reads as nothing; a pipe whose writer has gone fails
    // (ERROR_BROKEN_PIPE). Either way, and on any other failure, the input is
    // over: no key can come any more.
    if (!api_.readFile(input_, bytes_.data(), static_cast<std::uint32_t>(bytes_.size()), got) ||
        got == 0) {
        ended_ = true;
        return;
    }
    next_ = 0;
    count_ = got;
}

bool RedirectedKeys::keyWaiting() {
    if (next_ < count_ || ended_) return true;
    // A file always has its next byte or its end ready; a pipe only when its
    // writer has sent more or has gone.
    if (api_.fileKind(input_) != FileKind::pipe) return true;
    std::uint32_t available = 0;
    if (!api_.bytesInPipe(input_, available)) return true;
    return available > 0;
}

}  // namespace tasvenko
