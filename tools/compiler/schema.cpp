// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "schema.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// Turns an XML schema document into a flat list of entries for the compiler, refusing what it
// cannot accept with a message of path, line and reason. One forward pass fills a single working
// entry and a single working choice while their elements are open. The closing tag of an entry
// checks the finished record and appends it to the schema, so what gets stored has passed the
// type, bounds and choice tests. The small type predicates take part in those tests and compare
// lower-case names exactly.
QString located(const QString &path, qint64 line, const QString &message)
{
    return path + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ") + message;
}

// Element and attribute names are matched without regard to case, so Entry and entry are the same
// element here.
bool isName(const QStringView name, const char *expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Compares names through isName(), which is why the loop runs to its end: name="a" Name="b" is
// legal XML and gives "b". A missing attribute gives an empty string, which readSchema() treats
// like an empty one.
QString attribute(const QXmlStreamAttributes &attributes, const char *name, bool *found = nullptr)
{
    QString value;
    bool any = false;
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (isName(attribute.name(), name)) {
            value = attribute.value().toString(); // the last occurrence wins
            any = true;
        }
    }
    if (found)
        *found = any;
    return value;
}

} // namespace

const QStringList &knownTypes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList types = {
        QStringLiteral("string"),     QStringLiteral("password"), QStringLiteral("path"),  QStringLiteral("url"),
        QStringLiteral("bool"),       QStringLiteral("int"),      QStringLiteral("uint"),  QStringLiteral("longlong"),
        QStringLiteral("ulonglong"),  QStringLiteral("double"),   QStringLiteral("enum"),  QStringLiteral("color"),
        QStringLiteral("font"),       QStringLiteral("datetime"), QStringLiteral("point"), QStringLiteral("pointf"),
        QStringLiteral("size"),       QStringLiteral("sizef"),    QStringLiteral("rect"),  QStringLiteral("rectf"),
        QStringLiteral("stringlist"), QStringLiteral("intlist"),
    };
    return types;
}

bool typeNeedsGui(const QString &type)
{
    return type == QLatin1String("color") || type == QLatin1String("font");
}

// readSchema() refuses min and max on a type for which this is false. The comparison is
// case-sensitive, so pass the type already lower-cased.
bool typeHasBounds(const QString &type)
{
    return type == QLatin1String("int") || type == QLatin1String("uint") || type == QLatin1String("longlong")
        || type == QLatin1String("ulonglong") || type == QLatin1String("double");
}

// Stops at the first problem, with *error set and false returned; *error is left alone on success.
// Entries are appended to *schema without clearing it, and those read before a failure stay there,
// so use the schema only after true.
bool readSchema(const QString &path, Schema *schema, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": cannot open the schema: ") + file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    // The group of entries that come before the first group element.
    QString currentGroup = QStringLiteral("No Group");
    SchemaEntry entry;
    SchemaChoice choice;
    bool inEntry = false;
    bool inChoice = false;
    QString text;
    // atEnd() also becomes true after malformed XML, so leaving the loop does not mean success;
    // hasError() is asked below.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            // Text can arrive in pieces, for instance around an XML comment or a CDATA section, so
            // it is appended: a<!-- x -->b gives "ab". Indentation between elements is dropped.
            if (!xml.isWhitespace())
                text += xml.text();
            continue;
        }
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            // Text the parent held before this child must not end up in the child's value.
            text.clear();
            if (isName(name, "group")) {
                if (inEntry) {
                    *error = located(path, xml.lineNumber(), QStringLiteral("a group inside an entry"));
                    return false;
                }
                currentGroup = attribute(xml.attributes(), "name");
            } else if (isName(name, "entry")) {
                if (inEntry) {
                    *error = located(path, xml.lineNumber(), QStringLiteral("an entry inside an entry"));
                    return false;
                }
                // A full reset, so that bounds, default and choices of the previous entry do not
                // carry over.
                entry = SchemaEntry();
                entry.group = currentGroup;
                entry.name = attribute(xml.attributes(), "name").trimmed();
                entry.key = attribute(xml.attributes(), "key").trimmed();
                entry.type = attribute(xml.attributes(), "type").toLower();
                // Kept now because the checks run at the closing tag, when the reader's own line
                // number has moved on.
                entry.line = int(xml.lineNumber());
                inEntry = true;
            } else if (isName(name, "choice")) {
                if (!inEntry) {
                    *error = located(path, xml.lineNumber(), QStringLiteral("a choice outside an entry"));
                    return false;
                }
                choice = SchemaChoice();
                choice.name = attribute(xml.attributes(), "name");
                choice.value = attribute(xml.attributes(), "value");
                inChoice = true;
            }
            continue;
        }
        if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xml.name();
            const QString trimmed = text.trimmed();
            if (isName(name, "entry")) {
                inEntry = false;
                // Name and key stand in for each other, and the order matters. With only key="Font
                // Size" the name becomes "FontSize" and the key keeps its space; with only
                // name="Font Size" both become "FontSize", as the key is copied after the spaces
                // are removed.
                if (entry.name.isEmpty())
                    entry.name = entry.key;
                entry.name.remove(QLatin1Char(' '));
                if (entry.name.isEmpty()) {
                    *error = located(path, entry.line, QStringLiteral("an entry without name and key"));
                    return false;
                }
                if (entry.key.isEmpty())
                    entry.key = entry.name;
                if (entry.type.isEmpty() || !knownTypes().contains(entry.type)) {
                    *error = located(path, entry.line,
                                     QStringLiteral("entry \"%1\": unknown type \"%2\"").arg(entry.name, entry.type));
                    return false;
                }
                // Bounds come from child elements, so this can be decided only once the entry is
                // complete.
                if ((entry.hasMin || entry.hasMax) && !typeHasBounds(entry.type)) {
                    *error =
                        located(path, entry.line,
                                QStringLiteral("entry \"%1\": a %2 entry takes no bounds").arg(entry.name, entry.type));
                    return false;
                }
                if (entry.type == QLatin1String("enum") && entry.choices.isEmpty()) {
                    *error = located(path, entry.line,
                                     QStringLiteral("entry \"%1\": an enum without choices").arg(entry.name));
                    return false;
                }
                schema->entries.append(entry);
            } else if (isName(name, "label")) {
                (inChoice ? choice.label : entry.label) = trimmed;
            } else if (isName(name, "whatsthis")) {
                (inChoice ? choice.whatsThis : entry.whatsThis) = trimmed;
            } else if (isName(name, "default")) {
                entry.defaultText = trimmed;
                // Tells an empty default element, which gives an empty default text, from no
                // default element.
                entry.hasDefault = true;
            } else if (isName(name, "min") || isName(name, "max")) {
                bool ok = false;
                // Bounds are whole numbers within the signed 64-bit range, for double entries too:
                // "1.5", an empty text or 9223372036854775808 ends the read with an error.
                const qint64 bound = trimmed.toLongLong(&ok);
                if (!ok) {
                    *error = located(
                        path, xml.lineNumber(),
                        QStringLiteral("entry \"%1\": the bound \"%2\" is not an integer").arg(entry.name, trimmed));
                    return false;
                }
                if (isName(name, "min")) {
                    // The flag is needed because 0 is a valid bound as well as the initial value.
                    entry.hasMin = true;
                    entry.minimum = bound;
                } else {
                    entry.hasMax = true;
                    entry.maximum = bound;
                }
            } else if (isName(name, "choice")) {
                if (choice.name.trimmed().isEmpty()) {
                    *error = located(path, xml.lineNumber(),
                                     QStringLiteral("entry \"%1\": a choice without a name").arg(entry.name));
                    return false;
                }
                entry.choices.append(choice);
                // From here a label or whatsthis element belongs to the entry again.
                inChoice = false;
            }
            text.clear();
        }
    }
    if (xml.hasError()) {
        *error = located(path, xml.lineNumber(), xml.errorString());
        return false;
    }
    return true;
}
