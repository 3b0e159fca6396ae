// SPDX-License-Identifier: GPL-3.0-or-later
// Measures, in a screenshot, the contrast of each text of a dialog to the background it stands on
// (the text's own colour against the most common one around it, as WCAG rates them), for the
// real-window tests: every static text, push button, group title and list of a dialog template,
// or one region (a message box's text).
//
//   text_contrast SHOT X Y --dialog INDEX     the template's texts, its client area at (X, Y)
//   text_contrast SHOT X Y --region W H NAME  one region at (X, Y)
//
// Prints each measure; exits 1 when one is below 4.5:1, 2 on bad arguments.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "art/dialog_templates.h"
#include "platform/dialog.h"

namespace {

using talvenor::ControlClass;

constexpr double kLeast = 4.5;
constexpr int kMinInkPixels = 3;  // a colour counts as the text's with this many pixels
constexpr int kButtonInset = 4;   // a push button's frame is left out of its text's region
constexpr int kGroupTitleInset = 8;
constexpr int kGroupTitleHeight = 16;
constexpr int kComboClosedHeight = 24;

double Channel(int c) {
    const double s = c / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb c) {
    return 0.2126 * Channel(qRed(c)) + 0.7152 * Channel(qGreen(c)) + 0.0722 * Channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Measure {
    std::string name;
    double ratio = 1;
    QRgb text = 0, background = 0;
};

// The background is the region's most common colour; the text is the colour (of at least a few
// pixels) that stands out most from it.
Measure MeasureRegion(const QImage& shot, const QRect& r, const std::string& name) {
    std::map<QRgb, int> counts;
    const QRect inside = r & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000u];
    Measure m;
    m.name = name;
    int nMost = 0;
    for (const auto& [c, n] : counts)
        if (n > nMost) nMost = n, m.background = c;
    m.text = m.background;
    for (const auto& [c, n] : counts) {
        const double ratio = Contrast(c, m.background);
        if (n >= kMinInkPixels && ratio > m.ratio) m.ratio = ratio, m.text = c;
    }
    return m;
}

std::string Narrow(const char16_t* s) {
    return QString::fromUtf16(s).toStdString();
}

// The regions of a template's texts in client pixels.
std::vector<std::pair<QRect, std::string>> TemplateTexts(int nIndex) {
    std::vector<std::pair<QRect, std::string>> out;
    const talvenor::DialogItemRecord* p = talvenor::DialogItems(nIndex);
    for (; p != nullptr && p->pszClass != nullptr; ++p) {
        const std::string text = Narrow(p->pszText);
        const uint32_t type = p->nStyle & 0x1F;
        const int k = talvenor::kDialogPixelsPerUnit;
        QRect r(p->x * k, p->y * k, p->cx * k, p->cy * k);
        const std::string name = "item " + std::to_string(p->nId) + " \"" + text + "\"";
        switch (talvenor::ControlClassOf(Narrow(p->pszClass))) {
            case ControlClass::Static:
                if (type == talvenor::kSsIcon || type == talvenor::kSsWhiteRect || text.empty())
                    continue;
                break;
            case ControlClass::Button:
                if ((p->nStyle & 0x0F) == talvenor::kBsGroupBox)
                    r = QRect(r.left() + kGroupTitleInset, r.top(),
                              r.width() - 2 * kGroupTitleInset, kGroupTitleHeight);
                else
                    r = r.adjusted(kButtonInset, kButtonInset, -kButtonInset, -kButtonInset);
                break;
            case ControlClass::ComboBox:
                r.setHeight(kComboClosedHeight);
                r = r.adjusted(kButtonInset, kButtonInset, -kButtonInset, -kButtonInset);
                break;
            case ControlClass::Unknown:
                continue;
        }
        out.emplace_back(r, name);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s SHOT X Y --dialog INDEX | --region W H NAME\n", argv[0]);
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    if (shot.isNull()) {
        std::fprintf(stderr, "text_contrast: cannot read %s\n", argv[1]);
        return 2;
    }
    const QPoint origin(std::atoi(argv[2]), std::atoi(argv[3]));
    std::vector<std::pair<QRect, std::string>> regions;
    const std::string mode = argv[4];
    if (mode == "--dialog") {
        const int nIndex = std::atoi(argv[5]);
        if (talvenor::DialogItems(nIndex) == nullptr) {
            std::fprintf(stderr, "text_contrast: no dialog %d\n", nIndex);
            return 2;
        }
        regions = TemplateTexts(nIndex);
    } else if (mode == "--region" && argc >= 8) {
        regions.emplace_back(QRect(0, 0, std::atoi(argv[5]), std::atoi(argv[6])), argv[7]);
    } else {
        std::fprintf(stderr, "text_contrast: unknown mode %s\n", argv[4]);
        return 2;
    }
    int nLow = 0;
    for (const auto& [r, name] : regions) {
        const Measure m = MeasureRegion(shot, r.translated(origin), name);
        const bool bLow = m.ratio < kLeast;
        nLow += bLow;
        std::printf("%s%s: %.1f:1 (text #%06x on #%06x)\n", bLow ? "LOW " : "", m.name.c_str(),
                    m.ratio, m.text & 0xFFFFFF, m.background & 0xFFFFFF);
    }
    return nLow > 0 ? 1 : 0;
}
