/*
 * Reads and checks device interface (.XIF) files and writes their companion (.XFB) files. The text
 * is split into lines. The program-ID line, the fourth or the fifth when the fourth is blank,
 * yields the program ID and the announced counts. Every later line is either a comment or an NV,
 * OBJ, MEMBER or CP declaration, which Parser checks against what was declared before it. A
 * companion carries a SHA-256 digest of the XIF with its line endings made uniform, and
 * readInterfaceFile refuses a XIF whose companion is missing or was made from other bytes.
 * writeCompanionFile makes one only for a XIF that parses, and every fault is thrown as lns::Error
 * naming the file and, where known, the line.
 */
#include "interfacefile.h"

#include "error.h"

#include "platform/atomicfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace lns {

namespace {

// Compiled once: the file is split at it line by line.
const QRegularExpression &whitespace()
{
    static const QRegularExpression runOfWhitespace(QStringLiteral("\\s+"));
    return runOfWhitespace;
}

// The first line of every companion file, written by companionContent and checked by
// checkCompanion.
const QByteArray kCompanionMagic = "MRV-XFB 1";

// A token as a message quotes it: long values are cut, so the message stays readable.
QString quoted(const QString &token)
{
    // A 50-character token, for example, shows as its first 40 characters followed by "...".
    constexpr qsizetype kLongest = 40;
    return QLatin1Char('"') + (token.size() > kLongest ? token.left(kLongest) + QStringLiteral("...") : token)
           + QLatin1Char('"');
}

bool isHexBytes(const QString &digits)
{
    // Accepts an even number of the digits 0-9 and a-f in either case, so fromHex sees whole
    // bytes; "0A1" fails on its odd length.
    return digits.size() % 2 == 0 && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
               return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
           });
}

// Collects the fault of one line with the file name and line number.
class LineReader
{
public:
    LineReader(QString fileName, int lineNumber, QStringList tokens)
        : m_fileName(std::move(fileName))
        , m_lineNumber(lineNumber)
        , m_tokens(std::move(tokens))
    {
    }

    [[noreturn]] void fail(const QString &what) const
    {
        // Line numbers are counted from 1 as a user counts them, so callers pass the list index
        // plus one.
        throw Error(QStringLiteral("%1, line %2: %3").arg(m_fileName).arg(m_lineNumber).arg(what));
    }

    void expectTokens(int count, const QString &layout) const
    {
        if (m_tokens.size() != count)
            fail(QStringLiteral("expected \"%1\"").arg(layout));
    }

    QString text(int i) const { return m_tokens.at(i); }

    int number(int i, const QString &what, int min, int max) const
    {
        bool ok = false;
        // A token that is not an integer and one outside min to max get the same message, e.g. an
        // NV index "5000" against 0 to 4095.
        const int value = m_tokens.at(i).toInt(&ok);
        if (!ok || value < min || value > max)
            fail(QStringLiteral("%1 must be a number from %2 to %3, not %4").arg(what).arg(min).arg(max).arg(quoted(m_tokens.at(i))));
        return value;
    }

    QByteArray hex(int i, const QString &what) const
    {
        const QString digits = m_tokens.at(i);
        if (!isHexBytes(digits))
            fail(QStringLiteral("%1 must be hex digits, two per byte, not %2").arg(what, quoted(digits)));
        return QByteArray::fromHex(digits.toLatin1());
    }

private:
    QString m_fileName;
    int m_lineNumber;
    QStringList m_tokens;
};

QStringList splitLines(const QByteArray &text)
{
    // Latin-1 maps each byte to one character, so any byte sequence decodes.
    QStringList lines = QString::fromLatin1(text).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        // A CR before each LF is dropped, so files with either line ending split alike.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // A final newline leaves one empty last element, which is removed here; other blank lines stay
    // and are skipped by the parser.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

QByteArray digestOf(const QByteArray &xifBytes)
{
    QByteArray normalised = xifBytes;
    // Line endings are made uniform before hashing, so a XIF whose CRLF became LF in a copy keeps
    // the same digest.
    normalised.replace("\r\n", "\n");
    return QCryptographicHash::hash(normalised, QCryptographicHash::Sha256).toHex();
}

void checkCompanion(const QString &xifPath, const QByteArray &xifBytes)
{
    const QString xfbPath = companionPathOf(xifPath);
    QFile xfb(xfbPath);
    if (!xfb.exists())
        throw Error(QStringLiteral("The interface file %1 has no companion file %2.").arg(xifPath, xfbPath));
    if (!xfb.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The companion file %1 cannot be read: %2").arg(xfbPath, xfb.errorString()));
    // CRLF is turned into LF so the CRLF lines that companionContent writes split cleanly.
    const QList<QByteArray> lines = xfb.readAll().replace("\r\n", "\n").split('\n');
    QByteArray digest;
    for (const QByteArray &line : lines) {
        // The last Digest line wins, and its digest is what follows the seven characters of
        // "Digest ".
        if (line.startsWith("Digest "))
            digest = line.mid(7).trimmed();
    }
    // The first line must be the magic text and a digest must be present; if either is missing,
    // the file is not taken as a companion.
    if (lines.value(0).trimmed() != kCompanionMagic || digest.isEmpty())
        throw Error(QStringLiteral("The companion file %1 is not a companion file of this program.").arg(xfbPath));
    // Compared byte for byte with the hex digest of the XIF as read now.
    if (digest != digestOf(xifBytes))
        throw Error(QStringLiteral("The companion file %1 was made from another version of %2.").arg(xfbPath, xifPath));
}

// Holds the definition being built and the names and indexes already seen, which each parse
// function checks a new declaration against.
struct Parser
{
    QString fileName;
    InterfaceDefinition definition;
    // Lets each network variable belong to at most one object.
    QHash<int, int> nvOwner;               // device NV index -> object Index
    QSet<QString> nvNames;
    QSet<QString> objectNames;
    // Keyed by the holder token exactly as written, e.g. DEV or OBJ:2.
    QHash<QString, QSet<QString>> cpNames; // holder -> CP names
    QHash<int, QSet<int>> memberIndexes;   // object Index -> member indexes

    void parseNv(const LineReader &line)
    {
        line.expectTokens(8, QStringLiteral("NV <index> <IN|OUT> <bytes> <type> <default hex> <programmatic name> <name>"));
        NvDefinition nv;
        nv.index = line.number(1, QStringLiteral("the NV index"), 0, 4095);
        // Indexes must run 0, 1, 2 in file order, so each index equals the count declared so far:
        // NV 1 after NV 0 passes, and a second NV 0 fails expecting 1.
        if (nv.index != definition.networkVariables.size())
            line.fail(QStringLiteral("network variables must be declared in NV index order from 0; expected %1")
                          .arg(definition.networkVariables.size()));
        const QString direction = line.text(2);
        if (direction != QLatin1String("IN") && direction != QLatin1String("OUT"))
            line.fail(QStringLiteral("the direction must be IN or OUT, not \"%1\"").arg(direction));
        nv.input = direction == QLatin1String("IN");
        // A value is 1 to 31 bytes, and the default must have exactly that many; byte length 2
        // needs four hex digits.
        nv.byteLength = line.number(3, QStringLiteral("the byte length"), 1, 31);
        nv.typeName = line.text(4);
        nv.defaultValue = line.hex(5, QStringLiteral("the default value"));
        if (nv.defaultValue.size() != nv.byteLength)
            line.fail(QStringLiteral("the default value must have %1 byte(s)").arg(nv.byteLength));
        nv.programmaticName = line.text(6);
        nv.name = line.text(7);
        // Names must be unique among the variables; programmatic names are not checked.
        if (nvNames.contains(nv.name))
            line.fail(QStringLiteral("there is already a network variable named \"%1\"").arg(nv.name));
        nvNames.insert(nv.name);
        definition.networkVariables.append(nv);
    }

    void parseObject(const LineReader &line)
    {
        line.expectTokens(5, QStringLiteral("OBJ <index> <profile> <programmatic name> <name>"));
        ObjectDefinition object;
        object.index = line.number(1, QStringLiteral("the object index"), 0, 4095);
        // The same order rule as for variables: the index must equal the number of objects
        // declared so far.
        if (object.index != definition.objects.size())
            line.fail(QStringLiteral("LonMark objects must be declared in index order from 0; expected %1")
                          .arg(definition.objects.size()));
        object.profile = line.number(2, QStringLiteral("the functional profile"), 0, 65535);
        object.programmaticName = line.text(3);
        object.name = line.text(4);
        if (objectNames.contains(object.name))
            line.fail(QStringLiteral("there is already a LonMark object named \"%1\"").arg(object.name));
        objectNames.insert(object.name);
        definition.objects.append(object);
    }

    void parseMember(const LineReader &line)
    {
        line.expectTokens(4, QStringLiteral("MEMBER <object index> <member index> <NV index>"));
        // The upper bound is the number declared so far minus one, so a MEMBER line must follow
        // the OBJ and NV lines it names; before any object, the range 0 to -1 refuses every index.
        const int objectIndex = line.number(1, QStringLiteral("the object index"), 0, definition.objects.size() - 1);
        ObjectMember member;
        member.memberIndex = line.number(2, QStringLiteral("the member index"), 1, 65535);
        member.nvIndex = line.number(3, QStringLiteral("the NV index"), 0, definition.networkVariables.size() - 1);
        // A variable joins at most one object, and member indexes are unique within one object but
        // may repeat across objects.
        if (nvOwner.contains(member.nvIndex))
            line.fail(QStringLiteral("network variable %1 already belongs to an object").arg(member.nvIndex));
        if (memberIndexes[objectIndex].contains(member.memberIndex))
            line.fail(QStringLiteral("object %1 already has a member %2").arg(objectIndex).arg(member.memberIndex));
        nvOwner.insert(member.nvIndex, objectIndex);
        memberIndexes[objectIndex].insert(member.memberIndex);
        definition.objects[objectIndex].members.append(member);
    }

    void parseCp(const LineReader &line)
    {
        line.expectTokens(8, QStringLiteral("CP <DEV|OBJ:n|NV:n> <type index> <dimension> <bytes> <flags> <default hex> <name>"));
        CpDefinition cp;
        const QString holder = line.text(1);
        if (holder == QLatin1String("DEV")) {
            // The holder classes are 7 for the device, 28 for an object and 22 for a network
            // variable, the values config_properties.holder_class is queried with.
            cp.holderClass = 7;
        } else if (holder.startsWith(QLatin1String("OBJ:")) || holder.startsWith(QLatin1String("NV:"))) {
            const bool object = holder.startsWith(QLatin1String("OBJ:"));
            bool ok = false;
            cp.holderClass = object ? 28 : 22;
            // The number after the colon must be an index already declared, so CP lines follow
            // their holders; "NV:x" fails in toInt.
            cp.holderIndex = holder.mid(holder.indexOf(QLatin1Char(':')) + 1).toInt(&ok);
            const int count = object ? definition.objects.size() : definition.networkVariables.size();
            if (!ok || cp.holderIndex < 0 || cp.holderIndex >= count)
                line.fail(QStringLiteral("the holder \"%1\" names no declared %2").arg(holder, object ? QStringLiteral("object") : QStringLiteral("network variable")));
        } else {
            line.fail(QStringLiteral("the holder must be DEV, OBJ:<index> or NV:<index>, not \"%1\"").arg(holder));
        }
        cp.typeIndex = line.number(2, QStringLiteral("the type index"), 0, 65535);
        cp.dimension = line.number(3, QStringLiteral("the dimension"), 1, 4096);
        cp.byteLength = line.number(4, QStringLiteral("the byte length"), 1, 65535);
        cp.flags = line.number(5, QStringLiteral("the flags"), 0, 255);
        const QByteArray value = line.hex(6, QStringLiteral("the default value"));
        // A default given for one element is repeated for every element: byte length 2, dimension
        // 3 and "0102" give the six bytes 010201020102. Six bytes given are taken as they are, and
        // any other length fails.
        if (value.size() == cp.byteLength)
            cp.defaultValue = value.repeated(cp.dimension);
        else if (value.size() == cp.byteLength * cp.dimension)
            cp.defaultValue = value;
        else
            line.fail(QStringLiteral("the default value must have %1 byte(s) for one element or %2 for all")
                          .arg(cp.byteLength)
                          .arg(cp.byteLength * cp.dimension));
        cp.name = line.text(7);
        // Property names are unique per holder token, so the same name may appear on different
        // holders.
        QSet<QString> &names = cpNames[holder];
        if (names.contains(cp.name))
            line.fail(QStringLiteral("%1 already has a configuration property named \"%2\"").arg(holder, cp.name));
        names.insert(cp.name);
        definition.configProperties.append(cp);
    }

    void parse(const QStringList &lines)
    {
        // Fewer than four lines cannot hold a program-ID line.
        if (lines.size() < 4)
            throw Error(QStringLiteral("%1 is too short to be an interface file.").arg(fileName));
        // The three lines before the program-ID line are skipped unread, and one blank line there
        // moves the program-ID line down to the fifth.
        int idLine = 3;
        if (isBlank(lines.at(3)))
            idLine = 4;
        if (idLine >= lines.size())
            throw Error(QStringLiteral("%1 has no program-ID line.").arg(fileName));
        const QString programIdLine = lines.at(idLine);
        try {
            definition.programId = programIdOfLine(programIdLine);
        } catch (const Error &error) {
            // The message from programIdOfLine gets the file name and the line number counted from
            // 1 put in front.
            throw Error(QStringLiteral("%1, line %2: %3").arg(fileName).arg(idLine + 1).arg(error.message()));
        }
        // Column 23 is where the program ID's eight fields end, and the rest of the line must hold
        // exactly the three counts.
        const QStringList counts = programIdLine.mid(23).split(whitespace(), Qt::SkipEmptyParts);
        const LineReader countReader(fileName, idLine + 1, counts);
        countReader.expectTokens(3, QStringLiteral("<program ID> <NV count> <object count> <CP count>"));
        const int nvCount = countReader.number(0, QStringLiteral("the NV count"), 0, 4096);
        const int objectCount = countReader.number(1, QStringLiteral("the object count"), 0, 4096);
        const int cpCount = countReader.number(2, QStringLiteral("the CP count"), 0, 65535);

        for (int i = idLine + 1; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            // Blank lines and lines starting with * or # are comments.
            if (line.isEmpty() || line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList tokens = line.split(whitespace(), Qt::SkipEmptyParts);
            const LineReader reader(fileName, i + 1, tokens);
            // tokens is never empty here, as the line was trimmed and found non-empty.
            const QString keyword = tokens.first();
            if (keyword == QLatin1String("NV"))
                parseNv(reader);
            else if (keyword == QLatin1String("OBJ"))
                parseObject(reader);
            else if (keyword == QLatin1String("MEMBER"))
                parseMember(reader);
            else if (keyword == QLatin1String("CP"))
                parseCp(reader);
            else
                reader.fail(QStringLiteral("unknown declaration \"%1\"").arg(keyword));
        }
        // The counts are checked after all lines are read, so a missing or extra declaration
        // anywhere is reported once for the whole file.
        if (definition.networkVariables.size() != nvCount || definition.objects.size() != objectCount
            || definition.configProperties.size() != cpCount) {
            throw Error(QStringLiteral("%1 announces %2 network variables, %3 objects and %4 configuration properties "
                                       "but declares %5, %6 and %7.")
                            .arg(fileName)
                            .arg(nvCount)
                            .arg(objectCount)
                            .arg(cpCount)
                            .arg(definition.networkVariables.size())
                            .arg(definition.objects.size())
                            .arg(definition.configProperties.size()));
        }
    }
};

} // namespace

QString programIdOfLine(const QString &line)
{
    // Eight two-character fields, with one separator after each of the first seven, take 23
    // characters; field i starts at column 3i.
    if (line.size() < 23)
        throw Error(QStringLiteral("the program-ID line must begin with eight two-digit fields"));
    QStringList fields;
    for (int i = 0; i < 8; ++i) {
        static const QRegularExpression twoHexDigits(QStringLiteral("^[0-9A-Fa-f]{2}$"));
        const QString field = line.mid(i * 3, 2);
        // Only the two digits of each field are checked; the separator characters are not.
        if (!twoHexDigits.match(field).hasMatch())
            throw Error(QStringLiteral("the program-ID field %1 is not two hex digits: \"%2\"").arg(i + 1).arg(field));
        fields << field;
    }
    // A first digit below 8 selects the text form: each field becomes the character with that
    // code, 00 becomes a space (field 41 gives A), and eight spaces are appended for 16
    // characters. Otherwise the 16 digits are joined as they stand.
    if (line.at(0) < QLatin1Char('8')) {
        QString text;
        for (const QString &field : std::as_const(fields)) {
            const int code = field.toInt(nullptr, 16);
            text += code == 0 ? QLatin1Char(' ') : QChar(code);
        }
        return text + QString(8, QLatin1Char(' '));
    }
    return fields.join(QString());
}

InterfaceDefinition parseInterfaceText(const QByteArray &text, const QString &fileName)
{
    Parser parser;
    parser.fileName = fileName;
    parser.parse(splitLines(text));
    return parser.definition;
}

InterfaceDefinition readInterfaceFile(const QString &xifPath)
{
    // The extension is checked without regard to case, before anything is read.
    if (!xifPath.endsWith(QLatin1String(".XIF"), Qt::CaseInsensitive))
        throw Error(QStringLiteral("%1 is not a device interface file (.XIF).").arg(xifPath));
    QFile file(xifPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The interface file %1 cannot be read: %2").arg(xifPath, file.errorString()));
    const QByteArray bytes = file.readAll();
    // The companion is checked before parsing, so a XIF without a matching XFB fails even when its
    // text is valid.
    checkCompanion(xifPath, bytes);
    return parseInterfaceText(bytes, QFileInfo(xifPath).fileName());
}

QString companionPathOf(const QString &xifPath)
{
    // Replaces the last three characters, so both X.XIF and X.xif map to X.XFB.
    return xifPath.left(xifPath.size() - 3) + QStringLiteral("XFB");
}

QByteArray companionContent(const QByteArray &xifBytes, const QString &xifFileName)
{
    // Writes three CRLF-ended lines: the magic text, Source with the XIF's file name, and Digest
    // with the hex digest. checkCompanion reads only the magic and the digest.
    return kCompanionMagic + "\r\nSource " + xifFileName.toLatin1() + "\r\nDigest " + digestOf(xifBytes) + "\r\n";
}

void writeCompanionFile(const QString &xifPath, const QString &xfbPath)
{
    QFile file(xifPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The interface file %1 cannot be read: %2").arg(xifPath, file.errorString()));
    const QByteArray bytes = file.readAll();
    // Parsed only so a faulty XIF throws before any companion is written; the result is discarded.
    parseInterfaceText(bytes, QFileInfo(xifPath).fileName());
    if (!platform::writeFileAtomically(xfbPath, companionContent(bytes, QFileInfo(xifPath).fileName())))
        throw Error(QStringLiteral("The companion file %1 cannot be written.").arg(xfbPath));
}

} // namespace lns
