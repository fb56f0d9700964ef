// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "inigenerator.h"

#include <QRandomGenerator>

namespace {

// Builds an INI text in memory together with parallel lists of the groups, keys and values that a
// reader should get back from it. generateIni() spreads the entries over a bounded number of
// groups and takes names, values and special cases from one seeded generator, partly through
// randomText(). The order of the draws decides the output, so an added or moved draw changes what
// is generated after it. No draw depends on the dialect.
const char keyChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
// Printable ASCII without the characters the peers treat specially in
// values (";" "," "\\" "\"" "#" "%") and without blanks at either end.
const char valueChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ./:-_+*()!?@&=<>{}|~^";

// The length is drawn from minLength to maxLength inclusive, but blanks at both ends are trimmed
// afterwards, so a value can end up shorter than minLength or empty.
QByteArray randomText(QRandomGenerator &random, int minLength, int maxLength, const char *alphabet, int alphabetSize)
{
    const int length = minLength + int(random.bounded(maxLength - minLength + 1));
    QByteArray text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = alphabet[random.bounded(alphabetSize)];
    while (!text.isEmpty() && text.endsWith(' '))
        text.chop(1);
    while (!text.isEmpty() && text.startsWith(' '))
        text.remove(0, 1);
    return text;
}

} // namespace

GeneratedIni generateIni(qsizetype entries, IniDialect dialect, quint32 seed)
{
    QRandomGenerator random(seed);
    GeneratedIni ini;
    ini.entryCount = entries;
    // One group per 100 entries, kept between 10 and 400: 1000 entries give 10 groups, 100000 give
    // 400.
    const qsizetype groupCount = qBound(qsizetype(10), entries / 100, qsizetype(400));
    ini.contents.reserve(entries * 120);
    ini.groups.reserve(entries);
    ini.keys.reserve(entries);
    ini.values.reserve(entries);

    qsizetype written = 0;
    for (qsizetype g = 0; g < groupCount && written < entries; ++g) {
        // Shares the remaining entries among the remaining groups, so none are lost to rounding:
        // 1005 entries in 10 groups give five groups of 100, then five of 101.
        const qsizetype inGroup = (entries - written) / (groupCount - g);
        QByteArray group =
            "Group" + QByteArray::number(g) + '_' + randomText(random, 3, 12, keyChars, sizeof(keyChars) - 1);
        QByteArray header = '[' + group + ']';
        if (dialect == IniDialect::Native && g % 7 == 3) {
            // A nested group: "[Parent][Child]" is the group "Child" inside "Parent".
            header = "[Parent" + QByteArray::number(g) + "][" + group + ']';
            group = "Parent" + QByteArray::number(g) + "\x1d" + group;
        }
        if (dialect == IniDialect::Native && g % 11 == 5)
            header += "[$i]";
        ini.contents += header + '\n';
        QByteArray previousKey;
        for (qsizetype k = 0; k < inGroup; ++k) {
            // Unique keys inside a group: a counter suffix keeps them apart.
            QByteArray key = randomText(random, 4, 26, keyChars, sizeof(keyChars) - 1) + QByteArray::number(k);
            QByteArray value = randomText(random, 0, 200, valueChars, sizeof(valueChars) - 1);
            QByteArray stored = value;
            const quint32 roll = random.bounded(100);
            if (roll < 2 && value.size() > 2) {
                // stored gets the two-character escape and value the real character, at the same
                // place: "abcd" is written as ab\ncd. stored must come first, while value still
                // has its old size.
                stored.insert(value.size() / 2, "\\n");
                value.insert(value.size() / 2, '\n');
            } else if (roll < 3 && value.size() > 2) {
                stored.insert(value.size() / 2, "\\t");
                value.insert(value.size() / 2, '\t');
            }
            QByteArray suffix;
            if (dialect == IniDialect::Native) {
                // The localized line is extra text in the file. It is not added to the lists and
                // does not count as an entry.
                if (roll >= 90 && roll < 95)
                    ini.contents += key + "[de]=" + stored + " (de)\n";
                if (roll == 96)
                    suffix = "[$e]";
                if (roll == 97) {
                    stored = "\\s" + stored + "\\x41";
                    value = ' ' + value + 'A';
                }
            }
            ini.contents += key + suffix + '=' + stored + '\n';
            ini.groups.append(group);
            ini.keys.append(key);
            ini.values.append(value);
            previousKey = key;
            ++written;
        }
        ini.contents += '\n';
    }
    return ini;
}
