// SPDX-License-Identifier: GPL-3.0-or-later
// BMP encoding and the pack layout: "TVPK", count, then (name length, name, data length, data).
#include "pack_writer.h"

#include <QFile>

namespace artgen {

namespace {

// Turns images into BMP bytes and gathers named byte blocks in memory, in the order they were
// added and with repeated names kept as separate entries. Nothing reaches the disk until the pack
// is written, when one buffer is built and stored in a single call. Both formats build on the same
// two helpers, which append integers lowest byte first whatever the host's byte order.
void PutU32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

void PutU16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

}  // namespace

QByteArray EncodeBmp(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // BMP rows take a multiple of four bytes: a width of 5 needs 15, so the stride is 16 and one
    // zero byte ends each row.
    const int stride = (w * 3 + 3) & ~3;
    QByteArray b;
    b.append("BM");
    PutU32(b, quint32(54 + stride * h));
    PutU32(b, 0);
    PutU32(b, 54);
    PutU32(b, 40);
    PutU32(b, quint32(w));
    PutU32(b, quint32(h));
    PutU16(b, 1);
    PutU16(b, 24);
    PutU32(b, 0);
    PutU32(b, quint32(stride * h));
    PutU32(b, 2835);
    PutU32(b, 2835);
    PutU32(b, 0);
    PutU32(b, 0);
    // A positive height in the header means the bottom row comes first.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            b.append(char(qBlue(row[x])));
            b.append(char(qGreen(row[x])));
            b.append(char(qRed(row[x])));
        }
        for (int p = w * 3; p < stride; ++p) b.append('\0');
    }
    return b;
}

void PackWriter::Add(const QString& name, const QByteArray& data) {
    entries.emplace_back(name, data);
}

void PackWriter::AddBitmap(const QString& name, const QImage& image) {
    Add(name, EncodeBmp(image));
}

bool PackWriter::Write(const QString& path) const {
    QByteArray b("TVPK");
    PutU32(b, quint32(entries.size()));
    for (const auto& [name, data] : entries) {
        const QByteArray n = name.toUtf8();
        PutU32(b, quint32(n.size()));
        b.append(n);
        PutU32(b, quint32(data.size()));
        b.append(data);
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // A short write counts as failure too.
    return f.write(b) == b.size();
}

}  // namespace artgen
