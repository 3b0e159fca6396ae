// SPDX-License-Identifier: GPL-3.0-or-later
// Display-mode ownership and the table of display-mode result names.
#include "diag/display_mode.h"

#include "diag/diag_state.h"
#include "diag/log.h"

namespace talvenor {

// Keeps the flag that says whether the window holds the display mode, and turns DirectDraw result
// codes into names for the log. Entering sets the flag and leaving clears it; neither step changes
// the screen here. The naming half rests on a constant table: one function looks a code up, and
// the logging function calls it and falls back to a number when nothing matches. The two halves
// share no state and meet only in WriteLog, so their messages appear only while logging is on.
int32_t bDisplayModeHeld = 0;

namespace {

constexpr uint32_t kFacility = 0x88760000u;  // display-mode facility result codes
// The low 16 bits of the base are zero, so adding n just fills them in: Dd(450) is 0x88760000 +
// 0x1C2 = 0x887601C2.
constexpr uint32_t Dd(uint32_t n) { return kFacility + n; }

struct NamedCode {
    // Unsigned because values such as 0x80004005 do not fit an int32_t, and the braces of the
    // table would reject the narrowing.
    uint32_t nCode;
    const char* pszName;
};

// clang-format off
constexpr NamedCode kNames[] = {
    {0, "DD_OK"},
    {Dd(5), "DDERR_ALREADYINITIALIZED"},        {Dd(574), "DDERR_BLTFASTCANTCLIP"},
    {Dd(10), "DDERR_CANNOTATTACHSURFACE"},      {Dd(20), "DDERR_CANNOTDETACHSURFACE"},
    {Dd(585), "DDERR_CANTCREATEDC"},            {Dd(583), "DDERR_CANTDUPLICATE"},
    {Dd(435), "DDERR_CANTLOCKSURFACE"},         {Dd(640), "DDERR_CANTPAGELOCK"},
    {Dd(660), "DDERR_CANTPAGEUNLOCK"},          {Dd(567), "DDERR_CLIPPERISUSINGHWND"},
    {Dd(400), "DDERR_COLORKEYNOTSET"},          {Dd(40), "DDERR_CURRENTLYNOTAVAIL"},
    {Dd(620), "DDERR_DCALREADYCREATED"},        {Dd(562), "DDERR_DIRECTDRAWALREADYCREATED"},
    {Dd(55), "DDERR_EXCEPTION"},                {Dd(581), "DDERR_EXCLUSIVEMODEALREADYSET"},
    {0x80004005u, "DDERR_GENERIC"},             {Dd(90), "DDERR_HEIGHTALIGN"},
    {Dd(571), "DDERR_HWNDALREADYSET"},          {Dd(570), "DDERR_HWNDSUBCLASSED"},
    {Dd(588), "DDERR_IMPLICITLYCREATED"},       {Dd(95), "DDERR_INCOMPATIBLEPRIMARY"},
    {Dd(100), "DDERR_INVALIDCAPS"},             {Dd(110), "DDERR_INVALIDCLIPLIST"},
    {Dd(561), "DDERR_INVALIDDIRECTDRAWGUID"},   {Dd(120), "DDERR_INVALIDMODE"},
    {Dd(130), "DDERR_INVALIDOBJECT"},           {0x80070057u, "DDERR_INVALIDPARAMS"},
    {Dd(145), "DDERR_INVALIDPIXELFORMAT"},      {Dd(579), "DDERR_INVALIDPOSITION"},
    {Dd(150), "DDERR_INVALIDRECT"},             {Dd(592), "DDERR_INVALIDSURFACETYPE"},
    {Dd(160), "DDERR_LOCKEDSURFACES"},          {Dd(690), "DDERR_MOREDATA"},
    {Dd(170), "DDERR_NO3D"},                    {Dd(180), "DDERR_NOALPHAHW"},
    {Dd(575), "DDERR_NOBLTHW"},                 {Dd(205), "DDERR_NOCLIPLIST"},
    {Dd(568), "DDERR_NOCLIPPERATTACHED"},       {Dd(210), "DDERR_NOCOLORCONVHW"},
    {Dd(215), "DDERR_NOCOLORKEY"},              {Dd(220), "DDERR_NOCOLORKEYHW"},
    {Dd(212), "DDERR_NOCOOPERATIVELEVELSET"},   {Dd(586), "DDERR_NODC"},
    {Dd(576), "DDERR_NODDROPSHW"},              {Dd(563), "DDERR_NODIRECTDRAWHW"},
    {Dd(222), "DDERR_NODIRECTDRAWSUPPORT"},     {Dd(565), "DDERR_NOEMULATION"},
    {Dd(225), "DDERR_NOEXCLUSIVEMODE"},         {Dd(230), "DDERR_NOFLIPHW"},
    {Dd(240), "DDERR_NOGDI"},                   {Dd(569), "DDERR_NOHWND"},
    {Dd(591), "DDERR_NOMIPMAPHW"},              {Dd(250), "DDERR_NOMIRRORHW"},
    {Dd(630), "DDERR_NONONLOCALVIDMEM"},        {Dd(578), "DDERR_NOOVERLAYDEST"},
    {Dd(260), "DDERR_NOOVERLAYHW"},             {Dd(572), "DDERR_NOPALETTEATTACHED"},
    {Dd(573), "DDERR_NOPALETTEHW"},             {Dd(280), "DDERR_NORASTEROPHW"},
    {Dd(290), "DDERR_NOROTATIONHW"},            {Dd(310), "DDERR_NOSTRETCHHW"},
    {Dd(316), "DDERR_NOT4BITCOLOR"},            {Dd(317), "DDERR_NOT4BITCOLORINDEX"},
    {Dd(320), "DDERR_NOT8BITCOLOR"},            {Dd(580), "DDERR_NOTAOVERLAYSURFACE"},
    {Dd(330), "DDERR_NOTEXTUREHW"},             {Dd(582), "DDERR_NOTFLIPPABLE"},
    {Dd(255), "DDERR_NOTFOUND"},                {0x800401F0u, "DDERR_NOTINITIALIZED"},
    {Dd(584), "DDERR_NOTLOCKED"},               {Dd(680), "DDERR_NOTPAGELOCKED"},
    {Dd(589), "DDERR_NOTPALETTIZED"},           {Dd(335), "DDERR_NOVSYNCHW"},
    {Dd(340), "DDERR_NOZBUFFERHW"},             {Dd(350), "DDERR_NOZOVERLAYHW"},
    {Dd(360), "DDERR_OUTOFCAPS"},               {0x8007000Eu, "DDERR_OUTOFMEMORY"},
    {Dd(380), "DDERR_OUTOFVIDEOMEMORY"},        {Dd(382), "DDERR_OVERLAYCANTCLIP"},
    {Dd(384), "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"}, {Dd(577), "DDERR_OVERLAYNOTVISIBLE"},
    {Dd(387), "DDERR_PALETTEBUSY"},             {Dd(564), "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {Dd(566), "DDERR_REGIONTOOSMALL"},          {Dd(410), "DDERR_SURFACEALREADYATTACHED"},
    {Dd(420), "DDERR_SURFACEALREADYDEPENDENT"}, {Dd(430), "DDERR_SURFACEBUSY"},
    {Dd(440), "DDERR_SURFACEISOBSCURED"},       {Dd(450), "DDERR_SURFACELOST"},
    {Dd(460), "DDERR_SURFACENOTATTACHED"},      {Dd(470), "DDERR_TOOBIGHEIGHT"},
    {Dd(480), "DDERR_TOOBIGSIZE"},              {Dd(490), "DDERR_TOOBIGWIDTH"},
    {0x80004001u, "DDERR_UNSUPPORTED"},         {Dd(510), "DDERR_UNSUPPORTEDFORMAT"},
    {Dd(520), "DDERR_UNSUPPORTEDMASK"},         {Dd(590), "DDERR_UNSUPPORTEDMODE"},
    {Dd(537), "DDERR_VERTICALBLANKINPROGRESS"}, {Dd(695), "DDERR_VIDEONOTACTIVE"},
    {Dd(540), "DDERR_WASSTILLDRAWING"},         {Dd(587), "DDERR_WRONGMODE"},
    {Dd(560), "DDERR_XALIGN"},
};
// clang-format on

}  // namespace

// Only a null handle is refused. The flag is not a counter, so however often this is called, one
// LeaveFullScreenMode releases the mode.
int EnterFullScreenMode(Hwnd hwnd) {
    // The host window already has its fixed client area; holding the mode is all that is left.
    if (hwnd == nullptr) {
        // Returns before the flag is touched, so a failed call leaves a mode that is already held
        // as it was.
        WriteLog("DirectDrawCreateEx");
        return 0;
    }
    bDisplayModeHeld = 1;
    return 1;
}

void LeaveFullScreenMode() {
    if (!bDisplayModeHeld) return;
    bDisplayModeHeld = 0;
}

const char* DirectDrawErrorName(int32_t nCode) {
    // A linear search in which the first match wins. The cast keeps the bit pattern, so a caller's
    // -2005532222 becomes 0x887601C2 and finds DDERR_SURFACELOST; without it the comparison would
    // rest on an implicit signed-to-unsigned conversion.
    for (const NamedCode& n : kNames)
        if (n.nCode == uint32_t(nCode)) return n.pszName;
    // Zero has its own entry, DD_OK, so null means an unlisted code and not success.
    return nullptr;
}

int LogDirectDrawError(int32_t nCode) {
    // An unlisted code is logged by its low 16 bits only: 0x887601C3 gives "Unknown Error #451".
    // Codes that differ just in the upper half therefore log the same number.
    if (const char* pszName = DirectDrawErrorName(nCode))
        WriteLog("%s", pszName);
    else
        WriteLog("Unknown Error #%ld", long(uint32_t(nCode) & 0xFFFF));
    // The result is constant and does not tell whether the line reached the log, since WriteLog's
    // own result is dropped.
    return 1;
}

}  // namespace talvenor
