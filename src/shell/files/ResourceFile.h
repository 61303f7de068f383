#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace gridora::shell {

// A resource file in the binary format of Qt's resource compiler (`rcc -binary`), read as
// plain data: nothing in it is run, and every offset and length is checked against the
// file, so a damaged file yields "not found" and never a read outside it.
//
// The format: a header ("qres", version 1..3, then the offsets of the node tree, the
// data and the names, big-endian), a tree of directory and file nodes, a table of
// names (length, hash, UTF-16 characters) and the data blocks (length, bytes).
class ResourceFile
{
public:
    // Takes the whole file. valid() tells whether the header makes sense.
    explicit ResourceFile(QByteArray bytes);

    bool valid() const { return version != 0; }
    // The contents of the entry at `path` ("PNG/grdo_01": directories and the name,
    // separated by '/'), unpacked when zlib-compressed. Nothing when the entry is
    // missing, is a directory, runs outside the file or uses another compression.
    std::optional<QByteArray> entry(QStringView path) const;

private:
    struct Node
    {
        quint32 nameOffset = 0;
        quint16 flags = 0;
        quint32 first = 0;   // directory: first child; file: data offset
        quint32 count = 0;   // directory: number of children
    };
    std::optional<Node> node(quint64 index) const;
    bool nameIs(quint32 nameOffset, QStringView name) const;
    std::optional<quint32> read32(qsizetype at) const;
    std::optional<quint16> read16(qsizetype at) const;

    QByteArray data;
    quint32 version = 0;
    quint32 treeOffset = 0;
    quint32 dataOffset = 0;
    quint32 namesOffset = 0;
};

} // namespace gridora::shell
