// SPDX-License-Identifier: GPL-3.0-or-later
// The art generator's entry point: draws every bitmap and writes the pack (and, on request, the
// contact sheet of all piece sets and the credits text).
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <map>

#include "characters.h"
#include "contact_sheet.h"
#include "credits.h"
#include "desktop_icons.h"
#include "icon_library.h"
#include "pack_writer.h"
#include "piece_drawing.h"
#include "pixel_figure.h"
#include "platform/translation.h"
#include "scenery.h"
#include "side_legibility.h"

namespace {

// Fills the list with four entries per set and kind: White image, White mask, Black image, Black
// mask. The names pair them up again later, since an entry carries no link to its partner.
artgen::NamedImages DrawAllPieces(const artgen::IconLibrary& icons) {
    artgen::NamedImages out;
    for (const artgen::ArtSetDesign& set : artgen::ArtSets())
        for (int kind = 0; kind < artgen::kKinds; ++kind)
            for (bool black : {false, true}) {
                const artgen::PieceKind& k = artgen::PieceKinds()[kind];
                artgen::PieceArt art = artgen::DrawPiece(icons, set.characters[kind], k.width,
                                                         k.height, black, set.accent);
                // Image and mask are flipped together because StampPiece combines them pixel by
                // pixel; flipping one alone would cut the figure out with the wrong outline.
                if (black && set.mirrorBlack)
                    art = {art.image.mirrored(true, false), art.mask.mirrored(true, false)};
                out.push_back({artgen::ImageName(set, kind, black), art.image});
                out.push_back({artgen::MaskName(set, kind, black), art.mask});
            }
    return out;
}

}  // namespace

// Runs in stages that each end the program on failure: read options, check the character table,
// draw everything into one list, check the drawn result, then write the pack and the optional
// extras. A missing --out returns 2, later failures return 1.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"out", "Folder for the pack.", "dir"});
    parser.addOption(
        {"sheet", "Also write the contact sheet here (and the start position beside it).", "png"});
    parser.addOption({"credits", "Write the icon credits (the NOTICE text) here.", "file"});
    parser.addOption({"dump", "Also save every bitmap as a PNG in this folder.", "dir"});
    parser.addOption(
        {"characters",
         "Write the characters here, one a line: set, kind, name and the image and mask "
         "names of White and Black, tab separated.",
         "file"});
    parser.addOption({"sides",
                      "Write how plainly each piece's body tells its side here, with the floor.",
                      "file"});
    parser.addOption(
        {"preview", "Draw the listed icons (comma separated) large into a PNG.", "refs"});
    parser.addOption({"desktop-icons", "Also write the desktop's theme icons here.", "dir"});
    parser.addOption({"locale-dir", "The translation catalogues, for the pictures' words.", "dir"});
    parser.addOption({"languages",
                      "Also draw the pictures with words in these languages (comma separated).",
                      "list"});
    // On an unknown option or a missing value, process() prints the error and exits by itself, so
    // the code below sees only well-formed options.
    parser.process(app);
    const QString outDir = parser.value("out");
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "artgen: --out is required\n");
        return 2;
    }
    artgen::IconLibrary icons;
    if (!icons.Load(ARTGEN_ICON_DIR)) {
        std::fprintf(stderr, "artgen: no icon packages under %s (run npm ci)\n", ARTGEN_ICON_DIR);
        return 1;
    }
    QDir().mkpath(outDir);
    // The preview ends the run here, without a pack. It comes before the table checks, so icons
    // can still be looked at while the character table names one that is unknown.
    if (parser.isSet("preview")) {
        const QStringList refs = parser.value("preview").split(',', Qt::SkipEmptyParts);
        return artgen::IconPreview(icons, refs).save(outDir + "/icon-preview.png") ? 0 : 1;
    }
    // This has to stop the run before drawing: RenderLayer ignores the result of Paint, so an
    // unknown icon would just leave its layer empty and the piece would lack a part.
    const QStringList missing = artgen::MissingIcons(icons);
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "artgen: unknown icons: %s\n", qPrintable(missing.join(", ")));
        return 1;
    }
    const QStringList badDrawings = artgen::DrawingProblems();
    if (!badDrawings.isEmpty()) {
        std::fprintf(stderr, "artgen: bad drawings: %s\n", qPrintable(badDrawings.join("; ")));
        return 1;
    }

    // The English pictures whatever the locale of the build says.
    const std::string localeDir = parser.value("locale-dir").toStdString();
    talvenor::UseLanguage(localeDir, "");
    // Shared by the English pass and every translated one, and looked at only after the loop, so
    // one run reports the misfits of all languages.
    QStringList problems;
    artgen::NamedImages all = artgen::DrawScenery(icons, problems);
    const artgen::NamedImages pieces = DrawAllPieces(icons);
    all.insert(all.end(), pieces.begin(), pieces.end());
    // Empty parts are skipped, so without --languages the loop does not run, and "de,,fr" gives
    // two passes.
    for (const QString& language : parser.value("languages").split(',', Qt::SkipEmptyParts)) {
        if (!talvenor::UseLanguage(localeDir, language.toStdString())) {
            std::fprintf(stderr, "artgen: cannot translate into %s\n", qPrintable(language));
            return 1;
        }
        const artgen::NamedImages worded = artgen::DrawTranslatedScenery(icons, language, problems);
        all.insert(all.end(), worded.begin(), worded.end());
    }
    // Back to English, so that nothing after the loop runs in the last language listed.
    talvenor::UseLanguage(localeDir, "");
    if (!problems.isEmpty()) {
        problems.removeDuplicates();
        std::fprintf(stderr, "artgen: words that do not fit: %s\n",
                     qPrintable(problems.join("; ")));
        return 1;
    }

    // Saved before the side check below, so a run that fails there still leaves its bitmaps to
    // look at.
    if (parser.isSet("dump")) {
        const QString dir = parser.value("dump");
        QDir().mkpath(dir);
        for (const auto& [name, image] : all) image.save(dir + "/" + name + ".png");
    }
    // Keys are lower case and the lookup lowers its argument too, so "AnimKg_wh" is found in any
    // spelling of case. If two names differ only in case, the later image wins here, while the
    // list keeps both.
    std::map<QString, QImage> byName;
    for (const auto& [name, image] : all) byName[name.toLower()] = image;
    const artgen::ArtLookup lookup = [&](const QString& name) {
        const auto it = byName.find(name.toLower());
        return it == byName.end() ? QImage() : it->second;
    };
    const std::vector<artgen::SideFigure> sides = artgen::SideFigures(lookup);
    // The report is written before the verdict, so the figures of a failing piece can be read.
    if (parser.isSet("sides")) {
        QFile file(parser.value("sides"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        file.write(artgen::SideReport(sides).toUtf8());
    }
    const QStringList faint = artgen::SideProblems(sides);
    if (!faint.isEmpty()) {
        std::fprintf(stderr, "artgen: pieces whose body does not tell their side: %s\n",
                     qPrintable(faint.join("; ")));
        return 1;
    }

    // Reached only when all checks have passed; a run that fails earlier does not touch the
    // talvenor.pak already in the folder.
    artgen::PackWriter pack;
    for (const auto& [name, image] : all) pack.AddBitmap(name, image);
    if (!pack.Write(outDir + "/talvenor.pak")) {
        std::fprintf(stderr, "artgen: cannot write %s/talvenor.pak\n", qPrintable(outDir));
        return 1;
    }

    if (parser.isSet("sheet")) {
        const QString sheet = parser.value("sheet");
        const QFileInfo info(sheet);
        // For "out/sheet.png" the stem is "out/sheet-board"; only the last suffix is dropped, so
        // "a.b.png" gives "a.b-board".
        const QString stem = info.path() + "/" + info.completeBaseName() + "-board";
        bool ok = artgen::ContactSheet(lookup).save(sheet);
        // The Traditional start position, then one per other set for a closer look.
        const auto& sets = artgen::ArtSets();
        // Traditional is the last set and its prefix is empty, so it takes the bare stem. The loop
        // below stops one short of it and adds the prefix, as in "sheet-board-Anim.png".
        ok = ok && artgen::StartPosition(lookup, int(sets.size()) - 1).save(stem + ".png");
        for (int s = 0; ok && s + 1 < int(sets.size()); ++s)
            ok = artgen::StartPosition(lookup, s).save(stem + "-" + sets[s].prefix + ".png");
        if (!ok) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(sheet));
            return 1;
        }
    }
    if (parser.isSet("characters")) {
        QFile file(parser.value("characters"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        file.write(artgen::CharacterListing().toUtf8());
    }
    if (parser.isSet("desktop-icons")) {
        QDir().mkpath(parser.value("desktop-icons"));
        // WriteDesktopIcons prints its own message, so only the exit code is left to set.
        if (!artgen::WriteDesktopIcons(icons, parser.value("desktop-icons"))) return 1;
    }
    if (parser.isSet("credits")) {
        QFile file(parser.value("credits"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        file.write(artgen::CreditsText().toUtf8());
    }
    return 0;
}
