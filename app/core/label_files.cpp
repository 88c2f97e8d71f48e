// The ".VOF" and ".FFO" text formats.
#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>

#include "app/core/labels.h"
#include "app/core/notepad.h"

namespace tlv {

namespace {

constexpr const char* kCrLf = "\r\n";

// ---- writing ----

std::string number(double value) {
    char buffer[64];
    // to_chars gives the shortest text that reads back as the same double and, unlike printf,
    // ignores the locale: 0.1 becomes "0.1" with a point everywhere, which parseNumber needs.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    // Negative zero would come out as "-0"; it is written as plain zero.
    return text == "-0" ? "0" : text;
}

std::string yesNo(bool value) {
    return value ? "-1" : "0";
}

// The format has no escape for these characters: a quote would end a quoted value early and a line
// break would split its line.
bool quotable(std::string_view text) {
    return text.find_first_of("\"\r\n") == std::string_view::npos;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void appendCounted(std::string& out, std::string_view text) {
    out += std::to_string(text.size()) + kCrLf;
    for (char c : text)
        out += std::to_string(int(std::uint8_t(c))) + kCrLf;
}

// ---- reading ----

class LineReader {
public:
    // Holds only a view: the text has to outlive the reader and the lines that next returns.
    explicit LineReader(std::string_view text) : m_text(text) {}

    // nullopt means the end of the text; an empty line comes back as an empty view. A final line
    // break adds no further line: "a\r\nb\n" gives "a" and "b".
    std::optional<std::string_view> next() {
        if (m_at >= m_text.size())
            return std::nullopt;
        std::size_t end = m_text.find('\n', m_at);
        std::string_view line = m_text.substr(m_at, end == std::string_view::npos ? std::string_view::npos : end - m_at);
        m_at = end == std::string_view::npos ? m_text.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    // Lines not read yet (at least).
    std::size_t linesLeft() const {
        std::size_t lines = 0;
        for (std::size_t i = m_at; i < m_text.size(); ++i)
            lines += m_text[i] == '\n';
        return lines + (m_at < m_text.size() && m_text.back() != '\n');
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The values of a line: separated by commas, blanks around them dropped; a value in double
// quotes runs to the next quote and may hold commas.
std::vector<std::string> values(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            value = std::string(line.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
            i = close == std::string_view::npos ? line.size() : close + 1;
            // Whatever stands between the closing quote and the next comma is dropped.
            while (i < line.size() && line[i] != ',')
                ++i;
        } else {
            std::size_t comma = line.find(',', i);
            std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            std::size_t last = end;
            while (last > i && isBlank(line[last - 1]))
                --last;
            value = std::string(line.substr(i, last - i));
            i = end;
        }
        out.push_back(std::move(value));
        if (i >= line.size())
            return out;
        ++i; // the comma
    }
}

std::optional<double> parseNumber(std::string_view text) {
    // from_chars refuses a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "12abc" and an empty value fail here, as do overflow such
    // as 1e999 and the words inf and nan, which from_chars itself accepts.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Goes through a double, so "3.0" and "1e2" pass as 3 and 100 while "2.5" fails. The range is
// checked before the cast, since casting a double that does not fit is undefined. Bounds should
// stay within 2^53, where doubles hold integers exactly.
std::optional<long long> parseInteger(std::string_view text, long long low, long long high) {
    std::optional<double> value = parseNumber(text);
    if (!value || *value != std::floor(*value) || *value < double(low) || *value > double(high))
        return std::nullopt;
    return static_cast<long long>(*value);
}

// One value alone on the next line.
std::optional<std::string> singleValue(LineReader& lines) {
    std::optional<std::string_view> line = lines.next();
    if (!line)
        return std::nullopt;
    // Values after the first are ignored. An empty line gives an empty string, not nullopt, and
    // fails later only where a number is wanted.
    std::vector<std::string> v = values(*line);
    return v.front();
}

std::optional<double> numberLine(LineReader& lines) {
    std::optional<std::string> value = singleValue(lines);
    return value ? parseNumber(*value) : std::nullopt;
}

std::optional<long long> integerLine(LineReader& lines, long long low, long long high) {
    std::optional<std::string> value = singleValue(lines);
    return value ? parseInteger(*value, low, high) : std::nullopt;
}

std::optional<std::string> countedText(LineReader& lines) {
    std::optional<long long> length = integerLine(lines, 0, 0x7FFFFFFF);
    // Each byte takes a line, so a count above the lines left cannot be met. Testing it before
    // reserve keeps a short file that claims 2147483647 bytes from asking for that much memory.
    if (!length || std::size_t(*length) > lines.linesLeft())
        return std::nullopt;
    std::string text;
    text.reserve(std::size_t(*length));
    for (long long i = 0; i < *length; ++i) {
        std::optional<long long> code = integerLine(lines, 0, 255);
        if (!code)
            return std::nullopt;
        text += char(std::uint8_t(*code));
    }
    return text;
}

// Reads one object's lines in the order formatLabelFile writes them; the two have to change
// together. Control is not in the file and is set by parseLabelFile.
std::optional<LabelObject> readObject(LineReader& lines) {
    LabelObject object;
    std::optional<std::string> text = countedText(lines);
    std::optional<std::string> font = text ? singleValue(lines) : std::nullopt;
    if (!font)
        return std::nullopt;
    object.Text = std::move(*text);
    object.FontName = std::move(*font);
    std::optional<double> size = numberLine(lines);
    if (!size)
        return std::nullopt;
    object.fontSize = *size;
    // The order in this list is the order of the lines in the file; any nonzero number counts as
    // true.
    for (bool* flag : {&object.underline, &object.bold, &object.italic, &object.strikethrough}) {
        std::optional<long long> value = integerLine(lines, -32768, 32767);
        if (!value)
            return std::nullopt;
        *flag = *value != 0;
    }
    // From here on a read happens only if the one before it succeeded, so testing the last one,
    // reserved2, proves that the others hold a value.
    std::optional<double> left = numberLine(lines);
    std::optional<double> top = left ? numberLine(lines) : std::nullopt;
    std::optional<long long> kind = top ? integerLine(lines, kFieldObject, kTemplateObject) : std::nullopt;
    std::optional<long long> alignment =
        kind ? integerLine(lines, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())
             : std::nullopt;
    std::optional<long long> reserved1 = alignment ? integerLine(lines, -32768, 32767) : std::nullopt;
    std::optional<long long> reserved2 = reserved1 ? integerLine(lines, -32768, 32767) : std::nullopt;
    if (!reserved2)
        return std::nullopt;
    object.left = *left;
    object.top = *top;
    object.Kind = std::int16_t(*kind);
    // The unsigned bits are stored as a signed number: 0x80000000 is written as -2147483648 and
    // comes back the same through these two casts.
    object.Alignment = std::uint32_t(std::int32_t(*alignment));
    object.Reserved1 = std::int16_t(*reserved1);
    object.Reserved2 = std::int16_t(*reserved2);
    return object;
}

std::string notValidMessage(const std::string& name) {
    return "The file " + name + " is not in a valid format.";
}

} // namespace

// nullopt when a font name cannot be quoted; object texts are written as byte values and need no
// such test. Lines carry no names, only positions, so parseLabelFile and readObject depend on this
// exact order.
std::optional<std::string> formatLabelFile(const LabelDesign& label) {
    std::string out;
    out += quoted(kLabelFileVersion) + kCrLf;
    out += number(label.width) + "," + number(label.height) + "," + std::to_string(label.objects.size()) + kCrLf;
    appendCounted(out, label.description);
    out += number(label.designWidth) + kCrLf;
    out += number(label.designHeight) + kCrLf;
    for (const LabelObject& object : label.objects) {
        if (!quotable(object.FontName))
            return std::nullopt;
        appendCounted(out, object.Text);
        out += quoted(object.FontName) + kCrLf;
        out += number(object.fontSize) + kCrLf;
        out += yesNo(object.underline) + kCrLf;
        out += yesNo(object.bold) + kCrLf;
        out += yesNo(object.italic) + kCrLf;
        out += yesNo(object.strikethrough) + kCrLf;
        out += number(object.left) + kCrLf;
        out += number(object.top) + kCrLf;
        out += std::to_string(object.Kind) + kCrLf;
        out += std::to_string(std::int32_t(object.Alignment)) + kCrLf;
        out += std::to_string(object.Reserved1) + kCrLf;
        out += std::to_string(object.Reserved2) + kCrLf;
    }
    return out;
}

// Ends in one of three ways: a bad version or header gives a message and no label; a bad object
// gives a message and a label with the objects before it; otherwise the label comes without a
// message from here. Callers have to look at both.
LabelLoad parseLabelFile(std::string_view text, const std::string& name) {
    LabelLoad load;
    LineReader lines(text);
    std::optional<std::string> version = singleValue(lines);
    if (!version || *version != kLabelFileVersion) {
        load.message = notValidMessage(name);
        return load;
    }
    LabelDesign label;
    std::optional<std::string_view> sizeLine = lines.next();
    std::optional<long long> count;
    if (sizeLine) {
        std::vector<std::string> v = values(*sizeLine);
        std::optional<double> width = v.size() == 3 ? parseNumber(v[0]) : std::nullopt;
        std::optional<double> height = width ? parseNumber(v[1]) : std::nullopt;
        // The upper limit keeps the numbers given to Control below within 16 bits.
        count = height ? parseInteger(v[2], 0, 32767) : std::nullopt;
        if (count) {
            label.width = *width;
            label.height = *height;
        }
    }
    std::optional<std::string> description = count ? countedText(lines) : std::nullopt;
    std::optional<double> designWidth = description ? numberLine(lines) : std::nullopt;
    std::optional<double> designHeight = designWidth ? numberLine(lines) : std::nullopt;
    if (!designHeight) {
        load.message = "The file " + name + " is not in the correct format.";
        return load;
    }
    label.description = std::move(*description);
    label.designWidth = *designWidth;
    label.designHeight = *designHeight;
    for (long long i = 0; i < *count; ++i) {
        std::optional<LabelObject> object = readObject(lines);
        if (!object) {
            // Lines are known only by position, so there is no place to pick up after a bad
            // object. With a count of 5 and a broken third object, the label keeps two.
            load.message = labelLoadedWithProblemsMessage(name);
            break;
        }
        object->Control = std::int16_t(label.objects.size() + 1);
        label.objects.push_back(std::move(*object));
    }
    load.label = std::move(label);
    return load;
}

LabelLoad loadLabelFile(const std::string& path) {
    std::optional<std::string> text = loadTextFile(path);
    if (!text) {
        LabelLoad load;
        load.message = "Unable to open the file " + path;
        return load;
    }
    return parseLabelFile(*text, path);
}

// Returns the message of a failure, nullopt on success. The text is formatted before writeTextFile
// is called, so a label that cannot be formatted leaves an existing file as it was.
std::optional<std::string> saveLabelFile(const LabelDesign& label, const std::string& path) {
    if (path.empty())
        return "Unable to determine the current file name.  Please attempt to save once more, but this time "
               "provide a valid filename.";
    std::optional<std::string> text = formatLabelFile(label);
    if (!text)
        return "Failed to save the label successfuly.  Make sure you have given the correct file name.";
    if (!writeTextFile(path, *text))
        return "Unable to open the file " + path + " for output.  Please check correct spelling.";
    return std::nullopt;
}

std::string labelLoadedWithProblemsMessage(const std::string& name) {
    return "The label " + name +
           " was loaded but not sucessfully.  It could be that the label is formatted with some fonts you have "
           "removed from Windows since you saved the file.";
}

// 2.5 becomes "2.5000" and then "2.5". Trimming zeros stops at the decimal point, which is removed
// after them: 10 goes from "10.0000" over "10." to "10", keeping its own zero.
std::string formatInches(double inches) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", inches);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string labelDesignCaption(const std::string& fileName) {
    return fileName.empty() ? "Label Design" : "Label Design - " + fileName;
}

// The suffix carries the skip flag in captions and in form files; placedLabelFromCaption takes it
// off again.
std::string placedLabelCaption(const PlacedLabel& label) {
    return label.skip ? label.fileName + kSkipSuffix : label.fileName;
}

PlacedLabel placedLabelFromCaption(std::string_view caption) {
    PlacedLabel label;
    std::string_view suffix(kSkipSuffix);
    // The length test has to come first: for a shorter caption the subtraction would wrap around
    // and substr would throw. One suffix at most is removed, and only at the very end.
    if (caption.size() >= suffix.size() && caption.substr(caption.size() - suffix.size()) == suffix) {
        label.skip = true;
        caption.remove_suffix(suffix.size());
    }
    label.fileName = std::string(caption);
    return label;
}

// The caption is saved rather than the bare file name, so the skip flag survives. nullopt when a
// caption cannot be quoted.
std::optional<std::string> formatFormFile(const FormDesign& form) {
    std::string out;
    out += quoted(kFormFileVersion) + kCrLf;
    out += number(form.designWidth) + kCrLf;
    out += number(form.designHeight) + kCrLf;
    appendCounted(out, form.description);
    out += std::to_string(form.labels.size()) + kCrLf;
    for (const PlacedLabel& label : form.labels) {
        std::string caption = placedLabelCaption(label);
        if (!quotable(caption))
            return std::nullopt;
        out += quoted(caption) + "," + number(label.left) + "," + number(label.top) + kCrLf;
    }
    return out;
}

// All or nothing, unlike parseLabelFile: one bad label line drops the whole form, and load.form is
// filled only after the last label is read.
FormLoad parseFormFile(std::string_view text, const std::string& name) {
    FormLoad load;
    LineReader lines(text);
    std::optional<std::string> version = singleValue(lines);
    if (!version || *version != kFormFileVersion) {
        load.message = notValidMessage(name);
        return load;
    }
    FormDesign form;
    std::optional<double> width = numberLine(lines);
    std::optional<double> height = width ? numberLine(lines) : std::nullopt;
    std::optional<std::string> description = height ? countedText(lines) : std::nullopt;
    std::optional<long long> count = description ? integerLine(lines, 0, 32767) : std::nullopt;
    bool broken = !count;
    // broken is tested first because count is empty when the header failed and must not be
    // dereferenced.
    for (long long i = 0; !broken && i < *count; ++i) {
        std::optional<std::string_view> line = lines.next();
        // At the end of the text v stays empty and fails the test for three values.
        std::vector<std::string> v = line ? values(*line) : std::vector<std::string>();
        std::optional<double> left = v.size() == 3 ? parseNumber(v[1]) : std::nullopt;
        std::optional<double> top = left ? parseNumber(v[2]) : std::nullopt;
        if (!top) {
            broken = true;
            break;
        }
        PlacedLabel label = placedLabelFromCaption(v[0]);
        label.left = *left;
        label.top = *top;
        form.labels.push_back(std::move(label));
    }
    if (broken) {
        load.message = "File is not in the correct format.";
        return load;
    }
    form.designWidth = *width;
    form.designHeight = *height;
    form.description = std::move(*description);
    load.form = std::move(form);
    return load;
}

FormLoad loadFormFile(const std::string& path) {
    std::optional<std::string> text = loadTextFile(path);
    if (!text) {
        FormLoad load;
        load.message = "Cannot open the file " + path + ".  Check filename and path.";
        return load;
    }
    return parseFormFile(*text, path);
}

std::optional<std::string> saveFormFile(const FormDesign& form, const std::string& path) {
    std::optional<std::string> text = formatFormFile(form);
    if (!text)
        return "Unable to save file.";
    if (!writeTextFile(path, *text))
        return "Cannot open the file " + path + ".  Check filename and path.";
    return std::nullopt;
}

std::string formDesignCaption(const std::string& fileName) {
    return fileName.empty() ? "Form Design" : "Form Design - " + fileName;
}

} // namespace tlv
