/*
 * Turns path text into outline points and has the platform fill them. ReadOutline alternates
 * between asking PathReader for a command letter and for that command's numbers, and the reader's
 * position only moves forward. Points gathered before unreadable text are still filled.
 */
#include "tests/support/Raster.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace support {
namespace {

using platform::OutlinePoint;

// Reads the path data's commands and numbers in order.
class PathReader {
public:
    explicit PathReader(std::string_view text) : m_text(text) {}

    // The next command letter, or 0 at the end or before unreadable text.
    char Command() {
        SkipSeparators();
        // The cast matters because isalpha is undefined for negative char values. A digit here
        // also gives 0, so "M0 0 5 5" ends after its first point.
        if (m_pos >= m_text.size() || !std::isalpha(static_cast<unsigned char>(m_text[m_pos]))) return 0;
        return m_text[m_pos++];
    }
    bool Number(double& value) {
        SkipSeparators();
        const char* first = m_text.data() + m_pos;
        // Parsing stops at the first character that cannot belong to the number: "12Z" yields 12
        // and leaves Z for Command.
        const auto [end, error] = std::from_chars(first, m_text.data() + m_text.size(), value);
        if (error != std::errc()) return false;
        m_pos += size_t(end - first);
        return true;
    }
    bool Numbers(double* values, int count) {
        for (int i = 0; i < count; ++i)
            if (!Number(values[i])) return false;
        return true;
    }

private:
    void SkipSeparators() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == ',')) ++m_pos;
    }
    std::string_view m_text;
    size_t m_pos = 0;
};

// The path data's figures as an outline, up to the first text that cannot
// be read.
std::vector<OutlinePoint> ReadOutline(std::string_view pathData) {
    std::vector<OutlinePoint> outline;
    PathReader reader(pathData);
    double v[6];
    for (char command = reader.Command(); command != 0; command = reader.Command()) {
        // When numbers are missing, the condition fails and control falls through to the break, so
        // a partly read command adds no point.
        if (command == 'M' && reader.Numbers(v, 2)) {
            outline.push_back({v[0], v[1], platform::kOutlineStart});
        } else if (command == 'L' && reader.Numbers(v, 2)) {
            outline.push_back({v[0], v[1], platform::kOutlineLine});
        } else if (command == 'C' && reader.Numbers(v, 6)) {
            for (int point = 0; point < 3; ++point)
                outline.push_back({v[2 * point], v[2 * point + 1], platform::kOutlineBezier});
        } else if (command == 'Z') {
            // Closing is a flag on the last point, not a point of its own.
            if (!outline.empty()) outline.back().type |= platform::kOutlineClose;
        } else {
            break;
        }
    }
    return outline;
}

}  // namespace

platform::GrayImage FillSvgPath(std::string_view pathData, int width, int height) {
    return platform::FillOutline(ReadOutline(pathData), width, height);
}

}  // namespace support
