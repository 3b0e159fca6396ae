// SPDX-License-Identifier: GPL-3.0-or-later
// Writes bitmaps as 24-bit BMP files and gathers them into the program's resource pack.
#ifndef ARTGEN_PACK_WRITER_H
#define ARTGEN_PACK_WRITER_H

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace artgen {

// A bottom-up, uncompressed 24-bit BMP of the image.
QByteArray EncodeBmp(const QImage& image);

class PackWriter {
  public:
    // Adds one named resource.
    void Add(const QString& name, const QByteArray& data);
    // Adds an image as a BMP resource.
    void AddBitmap(const QString& name, const QImage& image);
    // Writes the pack; false when the file cannot be written.
    bool Write(const QString& path) const;

  private:
    std::vector<std::pair<QString, QByteArray>> entries;
};

}  // namespace artgen

#endif  // ARTGEN_PACK_WRITER_H
