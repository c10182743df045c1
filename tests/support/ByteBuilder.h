// Builds file bytes field by field in tests, as the file layouts give them.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct Bytes {
    QByteArray b;
    Bytes& I(std::int32_t v)   // big-endian 32-bit integer
    {
        const auto u = static_cast<std::uint32_t>(v);
        b.append(char(u >> 24)).append(char(u >> 16)).append(char(u >> 8)).append(char(u));
        return *this;
    }
    Bytes& B(int v)
    {
        b.append(char(v));
        return *this;
    }
    Bytes& S(const QString& s)   // 8-bit string ended by a 0 byte
    {
        b.append(s.toLatin1()).append('\0');
        return *this;
    }
    Bytes& N(int v) { return B(v / 250).B(v % 250); }   // base-250 two-digit number
    Bytes& End() { return B(254); }                      // section end marker
};
