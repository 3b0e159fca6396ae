// SPDX-License-Identifier: GPL-3.0-or-later
// The NOTICE text is generated from the same table the pieces are drawn from, so the two agree.
#include "credits.h"

#include "characters.h"

namespace artgen {

namespace {

// Builds the credits text from fixed prose and a list derived from the character table, and checks
// that same table against the loaded icons. CreditsText and MissingIcons both walk the sets, their
// characters and the layers of each, so a change to the table reaches both without an edit here.
// The prose about packages, licences and music is literal and has to be kept in step by hand. The
// text is returned as a string; writing it to a file is left to the caller.
constexpr const char* kMitLicence =
    "    MIT License\n"
    "\n"
    "    Copyright (c) Microsoft Corporation.\n"
    "\n"
    "    Permission is hereby granted, free of charge, to any person obtaining a copy\n"
    "    of this software and associated documentation files (the \"Software\"), to deal\n"
    "    in the Software without restriction, including without limitation the rights\n"
    "    to use, copy, modify, merge, publish, distribute, sublicense, and/or sell\n"
    "    copies of the Software, and to permit persons to whom the Software is\n"
    "    furnished to do so, subject to the following conditions:\n"
    "\n"
    "    The above copyright notice and this permission notice shall be included in all\n"
    "    copies or substantial portions of the Software.\n"
    "\n"
    "    THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR\n"
    "    IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,\n"
    "    FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE\n"
    "    AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER\n"
    "    LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,\n"
    "    OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE\n"
    "    SOFTWARE.\n";

// Only the two short prefixes are recognised. Any other reference gives an empty string, which
// CreditsText takes as the sign of a shape that comes from no package, such as an inline SVG body
// starting with "<".
QString Package(const QString& ref) {
    if (ref.startsWith("g:")) return "game-icons";
    if (ref.startsWith("f:")) return "fluent-emoji-high-contrast";
    return {};
}

}  // namespace

QString CreditsText() {
    QString t;
    t += "Talvenor\n";
    t += "Copyright (c) 2026 The Talvenor developers\n";
    t += "Free software under the GNU General Public License, version 3 or any later\n";
    t += "version (GPL-3.0-or-later): see LICENSE, or the package's copyright file.\n\n";
    t += "Third-party artwork\n";
    t += "===================\n\n";
    // The package names, versions and licence terms are not read from the installed packages, so
    // changing a package means changing these lines too.
    t += "The piece pictures, the program icon and the start-up picture are drawn at build time\n";
    t += "(tools/artgen) from icons of two packages, recoloured, combined and reduced to the\n";
    t += "pieces' sizes (many pieces are drawn pixel by pixel instead, see the list below):\n\n";
    t += "* Game Icons (npm @iconify-json/game-icons 1.2.4), https://game-icons.net\n";
    t += "  by Lorc, Delapouite and the other game-icons.net contributors,\n";
    t += "  https://github.com/game-icons/icons\n";
    t += "  License: Creative Commons Attribution 3.0 Unported (CC BY 3.0),\n";
    t += "  https://creativecommons.org/licenses/by/3.0/\n";
    t += "  The icons were changed: recoloured, combined, outlined and reduced in size.\n\n";
    t += "* Fluent Emoji High Contrast (npm @iconify-json/fluent-emoji-high-contrast 1.2.6)\n";
    t += "  Copyright (c) Microsoft Corporation, https://github.com/microsoft/fluentui-emoji\n";
    t += "  License: MIT, https://opensource.org/licenses/MIT :\n\n";
    t += kMitLicence;
    t += "\n";
    // This legend explains the prefixes and the two labels that the loop below puts into the list;
    // a new kind of entry there needs a word here.
    t += "Icons used, by piece set (g = game-icons, f = fluent-emoji-high-contrast;\n";
    t += "\"own shape\" marks a simple shape drawn by the program itself, \"own drawing\" a\n";
    t += "figure drawn pixel by pixel for it):\n";
    // Indexed by the same kind number as a set's characters, so the order must follow the table:
    // king first, pawn last.
    static const char* kKindNames[kKinds] = {"King", "Queen", "Rook", "Bishop", "Knight", "Pawn"};
    for (const ArtSetDesign& set : ArtSets()) {
        t += QString("\n%1\n").arg(set.title);
        for (int k = 0; k < kKinds; ++k) {
            const Character& c = set.characters[k];
            // Collects the sources of one piece in layer order, each named once. A character with
            // a pixel drawing and the layers "g:a", "<path .../>" and "g:a" is listed as "own
            // drawing, g:a, own shape".
            QStringList parts;
            if (c.drawing) parts << "own drawing";
            for (const Layer& layer : c.layers) {
                const QString ref(layer.icon);
                // The reference is printed in its short form, prefix included, which is what the
                // legend above describes. An inline shape is replaced by a label, as its markup
                // would be unreadable in the list.
                QString part = Package(ref).isEmpty() ? "own shape" : ref;
                if (!parts.contains(part)) parts << part;
            }
            // The negative width pads the kind name on the right to six characters, the length of
            // "Bishop" and "Knight", so "Rook" gets two spaces and the brackets line up within a
            // set.
            t +=
                QString("  %1 (%2): %3\n").arg(kKindNames[k], -6).arg(c.name).arg(parts.join(", "));
        }
    }
    t += "\nMusic\n";
    t += "=====\n\n";
    t += "\"chess.mid\", the background music, is our own composition for Talvenor, written\n";
    t += "out note by note in tools/midigen and composed into the file at build time.\n";
    t += "Copyright (c) 2026 The Talvenor developers. No third-party music is used. The game\n";
    t += "plays it through the system's FluidSynth with a General MIDI soundfont installed\n";
    t += "by the system (timgm6mb-soundfont); neither is part of this program.\n";
    t += "\nThis file is written by the art generator (artgen --credits NOTICE) from its "
         "character\n";
    t += "table in tools/artgen/characters.cpp; regenerate it after changing the table.\n";
    return t;
}

// Looks at layers only, so a character without any adds nothing. Inline shapes count as present
// because Has accepts them. A missing icon used by several layers appears once for each use.
QStringList MissingIcons(const IconLibrary& icons) {
    QStringList missing;
    for (const ArtSetDesign& set : ArtSets())
        for (const Character& c : set.characters)
            for (const Layer& layer : c.layers)
                if (!icons.Has(layer.icon)) missing << layer.icon;
    return missing;
}

}  // namespace artgen
