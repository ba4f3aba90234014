// Looking the game's face up through fontconfig.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "platform/os/os.h"

namespace os {
namespace {

// Faces tried in order. fontconfig answers every request with some face, so
// the family it returns is checked: an unknown name falls back silently.
constexpr const char* kFamilies[] = {"IPAGothic", "IPAexGothic", "TakaoGothic", "VL Gothic",
                                     "Noto Sans Mono CJK JP"};

// What the default font must show: printable ASCII for the labels and
// numbers, and kana with the few kanji and full-width marks of the game's
// Japanese texts.
bool CoversLatin(const FcCharSet* chars) {
  for (FcChar32 c = 0x20; c < 0x7F; ++c)
    if (!FcCharSetHasChar(chars, c)) return false;
  return true;
}

bool CoversJapanese(const FcCharSet* chars) {
  for (FcChar32 c = 0x3041; c <= 0x3093; ++c)  // hiragana
    if (!FcCharSetHasChar(chars, c)) return false;
  for (FcChar32 c = 0x30A1; c <= 0x30F6; ++c)  // katakana
    if (!FcCharSetHasChar(chars, c)) return false;
  for (FcChar32 c : {0x4E00u, 0x5EA6u, 0x78BAu, 0x8A8Du, 0xFF01u, 0xFF1Fu, 0x30FCu})  // 一度確認！？ー
    if (!FcCharSetHasChar(chars, c)) return false;
  return true;
}

FontFace Describe(FcPattern* p) {
  FontFace face;
  FcChar8* file = nullptr;
  FcCharSet* chars = nullptr;
  if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetCharSet(p, FC_CHARSET, 0, &chars) != FcResultMatch)
    return face;
  face.path = reinterpret_cast<const char*>(file);
  face.latin = CoversLatin(chars);
  face.japanese = CoversJapanese(chars);
  return face;
}

bool HasFamily(FcPattern* p, const char* wantFamily) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(family), wantFamily) == 0) return true;
  return false;
}

FcPattern* Pattern(FcConfig* config, const char* text) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(text));
  if (pat == nullptr) return nullptr;
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  return pat;
}

// The preferred gothic faces by name first (fontconfig answers any request
// with some face, so the family it returns is checked), then any installed
// face that shows both scripts, then one that shows Latin at least.
FontFace ChooseFace(FcConfig* config) {
  for (const char* family : kFamilies) {
    FcPattern* pat = Pattern(config, family);
    if (pat == nullptr) continue;
    FcResult result;
    FcPattern* found = FcFontMatch(config, pat, &result);
    FontFace face;
    if (found != nullptr && HasFamily(found, family)) face = Describe(found);
    if (found != nullptr) FcPatternDestroy(found);
    FcPatternDestroy(pat);
    if (face.latin && face.japanese) return face;
  }
  FontFace best;
  FcPattern* pat = Pattern(config, "monospace:lang=ja");
  if (pat == nullptr) return best;
  FcResult result;
  FcFontSet* sorted = FcFontSort(config, pat, FcFalse, nullptr, &result);
  for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
    const FontFace face = Describe(sorted->fonts[i]);
    if (face.latin && face.japanese) {
      best = face;
      break;
    }
    if (face.latin && best.path.empty()) best = face;
  }
  if (sorted != nullptr) FcFontSetDestroy(sorted);
  FcPatternDestroy(pat);
  return best;
}

}  // namespace

FontFace FindGothicFace() {
  // A configuration of our own, destroyed when the path is known: its parsed
  // rules and font lists do not stay in memory for the whole game. The
  // library's shared one is never made, so FcFini, which tears down the
  // library's global state and is safe only where nothing else could be
  // using it, is never needed.
  FcConfig* config = FcInitLoadConfigAndFonts();
  FontFace face;
  if (config != nullptr) {
    face = ChooseFace(config);
    FcConfigDestroy(config);
  }
  face.advice = "install fonts-ipafont-gothic";
  return face;
}

}  // namespace os
