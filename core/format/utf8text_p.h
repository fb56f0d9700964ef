// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef UTF8TEXT_P_H
#define UTF8TEXT_P_H

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// Every text the library reads from its UTF-8 bytes (group names, keys,
// values) is decoded here. QString::fromUtf8 drops a leading U+FEFF (it
// takes it for a byte-order mark), so "[\xEF\xBB\xBFG]" would read as the
// group "G" and a value written as U+FEFF "x" would read back as "x". In a
// configuration the character is text like any other: keep it.
namespace VelConfigIni {
namespace Detail {
inline bool startsWithFeff(QByteArrayView bytes)
{
    return bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF';
}

inline QString decodeKeepingFeff(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}
} // namespace Detail

// The text of the UTF-8 bytes, a leading U+FEFF included; otherwise as
// QString::fromUtf8 (a null array gives a null string).
inline QString utf8ToString(const QByteArray &bytes)
{
    return Detail::startsWithFeff(bytes) ? Detail::decodeKeepingFeff(bytes) : QString::fromUtf8(bytes);
}

inline QString utf8ToString(QByteArrayView bytes)
{
    return Detail::startsWithFeff(bytes) ? Detail::decodeKeepingFeff(bytes) : QString::fromUtf8(bytes);
}

inline QString utf8ToString(const char *text)
{
    const QByteArrayView bytes(text);
    return Detail::startsWithFeff(bytes) ? Detail::decodeKeepingFeff(bytes) : QString::fromUtf8(text);
}
} // namespace VelConfigIni

#endif
