#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken promise is a finding like a crash: say which and stop, so the
// fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Reads an input from its front: single bytes for choices, the rest as text.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t takeByte() {
        if (m_position >= m_size) {
            return 0;
        }
        return m_data[m_position++];
    }
    // Up to `count` bytes; fewer when the input ends first.
    QByteArray takeBytes(size_t count) {
        const size_t n = count < remaining() ? count : remaining();
        QByteArray bytes(reinterpret_cast<const char*>(m_data + m_position), qsizetype(n));
        m_position += n;
        return bytes;
    }
    QByteArray rest() { return takeBytes(remaining()); }
    size_t remaining() const { return m_size - m_position; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// Locales whose numbers differ in the ways that matter here: decimal comma,
// group separators that look like a decimal point, digits other than ASCII.
inline QLocale FuzzLocale(uint8_t choice) {
    static const char* const kNames[] = {"C",     "en_US", "de_DE", "ru_RU",
                                         "fr_CH", "ar_EG", "fa_IR", "hi_IN"};
    return QLocale(QString::fromLatin1(kNames[choice % (sizeof kNames / sizeof *kNames)]));
}
