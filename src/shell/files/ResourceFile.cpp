#include "files/ResourceFile.h"

#include <QList>
#include <QtEndian>

namespace gridora::shell {

namespace {

// Node flags of the format.
constexpr quint16 CompressedZlib = 0x01;
constexpr quint16 Directory = 0x02;
constexpr quint16 CompressedZstd = 0x04;

// No picture of a slide show comes near this.
constexpr quint32 MaxUnpacked = 256u << 20;

} // namespace

ResourceFile::ResourceFile(QByteArray bytes) : data(std::move(bytes))
{
    if (data.size() < 20 || !data.startsWith("qres"))
        return;
    const quint32 fileVersion = *read32(4);
    if (fileVersion < 1 || fileVersion > 3)
        return;
    treeOffset = *read32(8);
    dataOffset = *read32(12);
    namesOffset = *read32(16);
    if (treeOffset >= quint32(data.size()))
        return;
    version = fileVersion;
}

std::optional<quint32> ResourceFile::read32(qsizetype at) const
{
    if (at < 0 || at > data.size() - 4)
        return std::nullopt;
    return qFromBigEndian<quint32>(data.constData() + at);
}

std::optional<quint16> ResourceFile::read16(qsizetype at) const
{
    if (at < 0 || at > data.size() - 2)
        return std::nullopt;
    return qFromBigEndian<quint16>(data.constData() + at);
}

std::optional<ResourceFile::Node> ResourceFile::node(quint64 index) const
{
    // Version 1 nodes are 14 bytes; later versions add an 8-byte modification time.
    const qsizetype size = version >= 2 ? 22 : 14;
    if (index > quint64(data.size()))
        return std::nullopt;
    const qsizetype at = qsizetype(treeOffset) + qsizetype(index) * size;
    if (at > data.size() - size)
        return std::nullopt;
    Node n;
    n.nameOffset = *read32(at);
    n.flags = *read16(at + 4);
    if (n.flags & Directory) {
        n.count = *read32(at + 6);
        n.first = *read32(at + 10);
    } else {
        n.first = *read32(at + 10);  // after the territory and language
    }
    return n;
}

bool ResourceFile::nameIs(quint32 nameOffset, QStringView name) const
{
    const qsizetype at = qsizetype(namesOffset) + qsizetype(nameOffset);
    const std::optional<quint16> length = read16(at);
    // The hash (4 bytes) follows the length; the characters follow the hash.
    if (!length || *length != name.size() || at + 6 + qsizetype(*length) * 2 > data.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (*read16(at + 6 + i * 2) != name[i].unicode())
            return false;
    return true;
}

std::optional<QByteArray> ResourceFile::entry(QStringView path) const
{
    if (!valid())
        return std::nullopt;
    std::optional<Node> current = node(0);  // the root directory
    for (const QStringView part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (!current || !(current->flags & Directory))
            return std::nullopt;
        std::optional<Node> found;
        // A count beyond what the file can hold ends at the first node outside it.
        for (quint64 i = 0; i < current->count && !found; ++i) {
            const std::optional<Node> child = node(quint64(current->first) + i);
            if (!child)
                return std::nullopt;
            if (nameIs(child->nameOffset, part))
                found = child;
        }
        current = found;
    }
    if (!current || (current->flags & Directory) || (current->flags & CompressedZstd))
        return std::nullopt;
    const qsizetype at = qsizetype(dataOffset) + qsizetype(current->first);
    const std::optional<quint32> length = read32(at);
    if (!length || qsizetype(*length) > data.size() - at - 4)
        return std::nullopt;
    QByteArray contents = data.mid(at + 4, qsizetype(*length));
    if (current->flags & CompressedZlib) {
        // Compressed blocks carry the unpacked length first, as qUncompress expects; a
        // damaged length must not ask for gigabytes.
        const std::optional<quint32> unpacked = read32(at + 4);
        if (!unpacked || *unpacked > MaxUnpacked)
            return std::nullopt;
        contents = qUncompress(contents);
        if (contents.isEmpty())
            return std::nullopt;
    }
    return contents;
}

} // namespace gridora::shell
