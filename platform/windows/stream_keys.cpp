#include "platform/windows/stream_keys.hpp"

namespace tasvenko {

Key StreamKeys::readKey() {
    if (next_ == count_ && !ended_) readBytes();
    if (next_ < count_) return keyOfByte(bytes_[next_++]);
    return Key::of(KeyCode::endOfInput);
}

void StreamKeys::readBytes() {
    DWORD got = 0;
    // The end of a file reads as nothing; a pipe whose writer has gone fails
    // (ERROR_BROKEN_PIPE). Either way, and on any other failure, the input is
    // over: no key can come any more.
    if (!ReadFile(input_, bytes_.data(), static_cast<DWORD>(bytes_.size()), &got, nullptr) ||
        got == 0) {
        ended_ = true;
        return;
    }
    next_ = 0;
    count_ = got;
}

bool StreamKeys::keyWaiting() {
    if (next_ < count_ || ended_) return true;
    // A file always has its next byte or its end ready; a pipe only when its
    // writer has sent more or has gone.
    if (GetFileType(input_) != FILE_TYPE_PIPE) return true;
    DWORD available = 0;
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) return true;
    return available > 0;
}

}  // namespace tasvenko
