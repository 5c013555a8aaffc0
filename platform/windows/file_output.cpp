/*
 * Writes the text in as many pieces as the handle takes, dropping the rest once a write fails or
 * takes nothing, which would otherwise loop forever.
 */
#include "platform/windows/file_output.hpp"

namespace tasvenko {

void writeAllToFile(ConsoleApi& api, ConsoleHandle file, std::string_view text) {
    while (!text.empty()) {
        std::uint32_t written = 0;
        const auto size = static_cast<std::uint32_t>(text.size());
        if (!api.writeFile(file, text.data(), size, written) || written == 0) return;
        text.remove_prefix(written);
    }
}

}  // namespace tasvenko
