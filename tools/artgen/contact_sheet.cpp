// SPDX-License-Identifier: GPL-3.0-or-later
// Sheet layout: a label column, then per set the twelve pieces (White King ... Black Pawn) on dark
// tiles and again on light tiles; below, each set at 3x under its character names, on alternating
// tiles, twice so that every piece appears on both colours.
#include "contact_sheet.h"

#include <QPainter>

#include "characters.h"
#include "icon_library.h"
#include "piece_drawing.h"

namespace artgen {

namespace {

// Arranges finished piece bitmaps into pictures for checking by eye, and draws icons large for
// picking. The caller supplies a lookup from resource name to image; Piece uses it to turn a set
// and a type number into an image and mask pair, which is stamped on a tile for ContactSheet or on
// the board for StartPosition. IconPreview stands apart, painting icon references straight from
// the icon library. Nothing is kept between calls.
constexpr int kTile = 48, kLabel = 120, kGap = 8;

// Types count through White's kinds first and then Black's, so with six kinds type 8 is Black's
// kind 2, the rook.
PieceArt Piece(const ArtLookup& art, const ArtSetDesign& set, int type) {
    const bool black = type >= kKinds;
    return {art(ImageName(set, type % kKinds, black)), art(MaskName(set, type % kKinds, black))};
}

// Fast transformation repeats pixels instead of blending them: at factor 3 each pixel becomes a 3
// x 3 block, so the enlarged piece shows its real pixels.
QImage Scaled(const QImage& img, int factor) {
    return img.scaled(img.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A tile with the piece centred on it.
QImage PieceOnTile(const QImage& tile, const PieceArt& piece) {
    QImage cell = tile.convertToFormat(QImage::Format_RGB32);
    // A piece without a bitmap leaves its tile bare, and the rest of the sheet is still drawn.
    if (!piece.image.isNull())
        StampPiece(cell, piece, (kTile - piece.image.width()) / 2,
                   (kTile - piece.image.height()) / 2);
    return cell;
}

}  // namespace

QImage ContactSheet(const ArtLookup& art) {
    const QImage dark = art("BlackTile"), light = art("WhiteTile");
    const auto& sets = ArtSets();
    const int small = kTile + 4, big = 3 * kTile;
    // The wider of the two blocks decides: 120 + 24 * 48 + 8 = 1280 for the rows at 1:1, 120 + 12
    // * 144 = 1848 for the enlarged ones.
    const int width = std::max(kLabel + 24 * kTile + kGap, kLabel + 12 * big);
    constexpr int kNames = 16;
    // This must add up the same steps by which y moves below. A set takes 52 pixels in the upper
    // block and 16 + 288 + 10 = 314 in the lower one, so ten sets need 10 + 520 + 20 + 3140 =
    // 3690.
    const int height = 10 + sets.size() * small + 20 + sets.size() * (kNames + 2 * big + 10);
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(60, 60, 64));
    QPainter p(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::white);
    int y = 10;
    for (const ArtSetDesign& set : sets) {
        p.drawText(QRect(6, y, kLabel - 10, kTile), Qt::AlignVCenter | Qt::AlignLeft, set.title);
        for (int t = 0; t < 12; ++t) {
            const PieceArt piece = Piece(art, set, t);
            p.drawImage(kLabel + t * kTile, y, PieceOnTile(dark, piece));
            p.drawImage(kLabel + 12 * kTile + kGap + t * kTile, y, PieceOnTile(light, piece));
        }
        y += small;
    }
    y += 20;
    for (const ArtSetDesign& set : sets) {
        for (int t = 0; t < 12; ++t)
            p.drawText(QRect(kLabel + t * big, y, big, kNames), Qt::AlignCenter,
                       set.characters[t % kKinds].name);
        y += kNames;
        p.drawText(QRect(6, y, kLabel - 10, big), Qt::AlignVCenter | Qt::AlignLeft, set.title);
        for (int row = 0; row < 2; ++row)
            for (int t = 0; t < 12; ++t) {
                // Adding the row flips the colours in the second row: type 0 stands on dark first
                // and on light below it.
                const QImage& tile = (t + row) % 2 == 0 ? dark : light;
                p.drawImage(kLabel + t * big, y + row * big,
                            Scaled(PieceOnTile(tile, Piece(art, set, t)), 3));
            }
        y += 2 * big + 10;
    }
    return sheet;
}

QImage IconPreview(const IconLibrary& icons, const QStringList& refs) {
    constexpr int kCell = 120, kColumns = 10;
    // Rounds up, so 23 icons take (23 + 9) / 10 = 3 rows. An empty list gives 0, which is raised
    // to 1 below because an image without height would be null.
    const int rows = (refs.size() + kColumns - 1) / kColumns;
    QImage sheet(kCell * kColumns, kCell * std::max(rows, 1), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    for (int i = 0; i < refs.size(); ++i) {
        const QRectF box((i % kColumns) * kCell + 10, (i / kColumns) * kCell + 4, 100, 100);
        const QSizeF size = icons.Size(refs[i]);
        // Fits the longer side to 100 and keeps the proportions. An unknown icon has an empty
        // size, which must not be divided by; only its name then appears.
        const double scale = size.isEmpty() ? 1 : std::min(100 / size.width(), 100 / size.height());
        icons.Paint(sheet, refs[i], QRectF(box.topLeft(), size * scale), QTransform());
        // Opened only after Paint has returned, since Paint uses a painter of its own and an image
        // takes one at a time.
        QPainter p(&sheet);
        QFont font("DejaVu Sans");
        font.setPixelSize(10);
        p.setFont(font);
        p.setPen(Qt::blue);
        p.drawText(QRectF(box.x() - 8, box.bottom(), kCell - 4, 14), Qt::AlignCenter, refs[i]);
    }
    return sheet;
}

QImage StartPosition(const ArtLookup& art, int set) {
    QImage board = art("ChessBoard").convertToFormat(QImage::Format_RGB32);
    const ArtSetDesign& pieces = ArtSets()[set];
    // Back rank top to bottom, by kind: rook, knight, bishop, queen, king, bishop, knight, rook.
    constexpr int kBackRank[8] = {2, 4, 3, 1, 0, 3, 4, 2};
    for (int row = 0; row < 8; ++row)
        for (int side = 0; side < 2; ++side) {
            const bool black = side == 1;
            // The board lies on its side: White fills the two left columns and Black the two right
            // ones, with the back ranks at the outer edges.
            const int backCol = black ? 7 : 0, pawnCol = black ? 6 : 1;
            for (const auto& [col, kind] :
                 {std::pair{backCol, kBackRank[row]}, std::pair{pawnCol, 5}}) {
                const PieceArt piece = Piece(art, pieces, kind + (black ? kKinds : 0));
                // Square (0, 0) starts at (204, 28) in the board bitmap. White's king, in row 4
                // and column 0, is thus centred in the tile at (204, 220).
                StampPiece(board, piece, 204 + kTile * col + (kTile - piece.image.width()) / 2,
                           28 + kTile * row + (kTile - piece.image.height()) / 2);
            }
        }
    return board;
}

}  // namespace artgen
