#pragma once
// Floating-point text conversion for C++ libraries without floating-point from_chars/to_chars (the web
// build's libc++ 13). Same results as the standard functions for the forms the game uses: plain decimal
// and scientific text in, the shortest round-tripping text out.

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace platform::floatchars {

struct ParseResult {
    const char* ptr;
    std::errc ec;
};
struct FormatResult {
    char* ptr;
    std::errc ec;
};

namespace detail {

// The longest prefix of [first, last) that from_chars reads in its general format: an optional '-', then
// "inf", "infinity", "nan", "nan(...)", or digits with an optional fraction and exponent. No leading
// whitespace, no '+', no hexadecimal.
inline std::size_t numberLength(const char* first, const char* last) {
    const char* p = first;
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    auto word = [&](const char* at, const char* w) {
        std::size_t n = std::strlen(w);
        if (static_cast<std::size_t>(last - at) < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (lower(at[i]) != w[i]) return false;
        return true;
    };
    if (p < last && *p == '-') ++p;
    if (word(p, "infinity")) return static_cast<std::size_t>(p + 8 - first);
    if (word(p, "inf")) return static_cast<std::size_t>(p + 3 - first);
    if (word(p, "nan")) {
        p += 3;
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        return static_cast<std::size_t>(p - first);
    }
    const char* digits = p;
    while (p < last && *p >= '0' && *p <= '9') ++p;
    bool any = p > digits;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (p < last && *p >= '0' && *p <= '9') ++p;
        any = any || p > fraction;
    }
    if (!any) return 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q < last && *q >= '0' && *q <= '9') ++q;
        if (q > exponent) p = q;
    }
    return static_cast<std::size_t>(p - first);
}

template <typename T>
ParseResult parse(const char* first, const char* last, T& value) {
    const std::size_t n = numberLength(first, last);
    if (n == 0) return {first, std::errc::invalid_argument};
    const std::string text(first, n);
    errno = 0;
    char* end = nullptr;
    const T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &end))
                                                : static_cast<T>(std::strtod(text.c_str(), &end));
    if (end != text.c_str() + n) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + n, std::errc::result_out_of_range};
    value = parsed;
    return {first + n, std::errc()};
}

template <typename T>
bool readsBack(const char* text, T value) {
    if (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr) == static_cast<float>(value);
    return std::strtod(text, nullptr) == static_cast<double>(value);
}

// The shortest text that reads back to `value`: the fewest significant digits that round-trip, written as
// plain decimals or in scientific form, whichever is shorter (plain on a tie).
template <typename T>
std::string shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char scientific[64];
    int digits = 1;
    for (; digits < maxDigits; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (readsBack(scientific, value)) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    // Take the scientific text apart: sign, significant digits, decimal exponent.
    const char* p = scientific;
    std::string sign;
    if (*p == '-') {
        sign = "-";
        ++p;
    }
    std::string significant;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') significant += *p;
    const int exponent = std::atoi(p + 1);
    std::string plain;
    if (exponent >= 0) {
        if (exponent + 1 >= static_cast<int>(significant.size()))
            plain = significant + std::string(static_cast<std::size_t>(exponent + 1) - significant.size(), '0');
        else
            plain = significant.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                    significant.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    }
    plain = sign + plain;
    const std::string sci = scientific;
    return sci.size() < plain.size() ? sci : plain;
}

template <typename T>
FormatResult format(char* first, char* last, T value) {
    const std::string text = shortest(value);
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace detail

inline ParseResult fromChars(const char* first, const char* last, float& value) {
    return detail::parse(first, last, value);
}
inline ParseResult fromChars(const char* first, const char* last, double& value) {
    return detail::parse(first, last, value);
}
inline FormatResult toChars(char* first, char* last, float value) { return detail::format(first, last, value); }
inline FormatResult toChars(char* first, char* last, double value) { return detail::format(first, last, value); }

}  // namespace platform::floatchars
