// wsprintf and wvsprintf: the classic formatter with its small set of conversions and its
// 1024-byte limit.
#include <cstdint>
#include <cstring>

#include "platform/strings.h"

namespace {

// Writes into the caller's buffer and stops at the limit (one byte kept for the NUL).
class Output {
public:
    explicit Output(char* buffer) : m_buffer(buffer) {}
    // Characters past the limit are dropped silently. The other put and pad both go through here,
    // so m_length stays at most kWsprintfLimit - 1 and finish() has its byte for the NUL.
    void put(char c) {
        if (m_length < platform::kWsprintfLimit - 1) m_buffer[m_length++] = c;
    }
    void put(const char* text, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            put(text[i]);
    }
    void pad(char c, int count) {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    int finish() {
        m_buffer[m_length] = '\0';
        return m_length;
    }

private:
    char* m_buffer;
    int m_length = 0;
};

struct FieldFormat {
    bool leftJustify = false;
    bool zeroPad = false;
    bool alternate = false;
    int width = 0;
    // -1 means that no precision was given, which differs from 0: "%.0s" prints nothing, while
    // "%s" prints the whole text.
    int precision = -1;
};

// A field: `prefix` (sign or 0x) then `body`, padded to the width.
void emitField(Output& out, const FieldFormat& field, const char* prefix, const char* body,
               std::size_t bodyLength, int leadingZeros) {
    std::size_t prefixLength = std::strlen(prefix);
    int length = int(prefixLength + bodyLength) + leadingZeros;
    int padding = field.width > length ? field.width - length : 0;
    if (field.leftJustify) {
        out.put(prefix, prefixLength);
        out.pad('0', leadingZeros);
        out.put(body, bodyLength);
        out.pad(' ', padding);
    } else if (field.zeroPad) {
        // The zeros go between the sign and the digits: -42 with "%06d" has length 3 and padding
        // 3, which gives -00042. Padding on the left of the prefix would put them before the sign.
        out.put(prefix, prefixLength);
        out.pad('0', leadingZeros + padding);
        out.put(body, bodyLength);
    } else {
        out.pad(' ', padding);
        out.put(prefix, prefixLength);
        out.pad('0', leadingZeros);
        out.put(body, bodyLength);
    }
}

void emitNumber(Output& out, FieldFormat field, std::uint32_t magnitude, bool negative, unsigned base,
                bool upperDigits) {
    // Room enough for 32 bits, which need at most 10 decimal or 8 hexadecimal digits. They come
    // out lowest first and are turned round into `body`.
    char digits[16];
    int count = 0;
    const char* alphabet = upperDigits ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[count++] = alphabet[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    // As in C, the value 0 with a precision of 0 prints no digits. The width still applies.
    if (field.precision == 0 && count == 1 && digits[0] == '0') count = 0;
    char body[16];
    for (int i = 0; i < count; ++i)
        body[i] = digits[count - 1 - i];
    // 42 with "%.5d" has two digits, so three zeros are added: 00042.
    int leadingZeros = field.precision > count ? field.precision - count : 0;
    if (field.precision >= 0) field.zeroPad = false; // as in C: a precision overrides '0'
    const char* prefix = negative ? "-" : "";
    if (field.alternate && base == 16 && count > 0) prefix = upperDigits ? "0X" : "0x";
    emitField(out, field, prefix, body, std::size_t(count), leadingZeros);
}

} // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments) {
    if (!buffer) return 0;
    Output out(buffer);
    if (!format) return out.finish();
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        // `start` stays on the '%' so that an unfinished field at the end can be copied. The parts
        // are then read in fixed order: flags, width, precision, size, conversion.
        const char* start = p++;
        FieldFormat field;
        for (;; ++p) {
            if (*p == '-')
                field.leftJustify = true;
            else if (*p == '0')
                field.zeroPad = true;
            else if (*p == '#')
                field.alternate = true;
            else
                break;
        }
        // '-' wins over '0' in whichever order they came, so this waits until all flags are read.
        if (field.leftJustify) field.zeroPad = false;
        while (*p >= '0' && *p <= '9')
            field.width = field.width * 10 + (*p++ - '0');
        if (*p == '.') {
            // A point without digits after it means precision 0.
            field.precision = 0;
            ++p;
            while (*p >= '0' && *p <= '9')
                field.precision = field.precision * 10 + (*p++ - '0');
        }
        enum class Size { Int, Short, Long } size = Size::Int;
        if (*p == 'l' || *p == 'L') {
            size = Size::Long;
            ++p;
        } else if (*p == 'h' || *p == 'H') {
            size = Size::Short;
            ++p;
        }
        // LONG and int are both 32 bits here, so the 'l' size reads the same argument type.
        switch (*p) {
        case 'd':
        case 'i': {
            std::int32_t value = va_arg(arguments, int);
            // A short argument arrives widened to int, so a whole int is fetched and then cut to
            // 16 bits: 70000 with "%hd" prints 4464.
            if (size == Size::Short) value = std::int16_t(value);
            // Negated as unsigned because the lowest value, -2147483648, has no positive
            // counterpart in 32 signed bits; this way its magnitude comes out as 2147483648.
            std::uint32_t magnitude = value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value);
            emitNumber(out, field, magnitude, value < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            std::uint32_t value = va_arg(arguments, unsigned int);
            if (size == Size::Short) value = std::uint16_t(value);
            emitNumber(out, field, value, false, *p == 'u' ? 10 : 16, *p == 'X');
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(arguments, int));
            emitField(out, field, "", &c, 1, 0);
            break;
        }
        case 's': {
            const char* text = va_arg(arguments, const char*);
            if (!text) text = "(null)";
            std::size_t length = 0;
            // The precision is a limit on reading too: with "%.3s" no byte after the third is
            // examined, so a text that long needs no NUL.
            while (text[length] && (field.precision < 0 || length < std::size_t(field.precision)))
                ++length;
            field.zeroPad = false;
            emitField(out, field, "", text, length, 0);
            break;
        }
        case '%': out.put('%'); break;
        case '\0':
            // A lone '%' at the end: copied as written.
            out.put(start, std::size_t(p - start));
            // The loop's own ++p would step over the NUL and read on behind the format. One step
            // back makes it land on the NUL and stop.
            --p;
            break;
        default:
            // Not a conversion: the character after the '%' stands for itself, as classic.
            out.put(*p);
            break;
        }
    }
    return out.finish();
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int length = wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return length;
}
