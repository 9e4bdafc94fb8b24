#include "ui/text_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace ui {

std::optional<std::string> WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.close();
    }
    if (file) {
        return std::nullopt;
    }
    // The stream keeps no reason of its own: the system's last one is the closest.
    return errno != 0 ? std::generic_category().message(errno) : std::string("it could not be written");
}

}  // namespace ui
