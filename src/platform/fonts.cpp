// Fonts and text for the device context: Pango faces sized so that a font's
// height is its cell height, glyph images cached per character for the
// one-line output, and Pango layouts for boxed and rotated text. Everything
// is rasterised without antialiasing into coverage masks, so a text pixel is
// exactly the text colour.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cp932.h"
#include "platform/device_context_internal.h"
#include "platform/surface.h"

namespace platform {

// One character's image as cached in its Font. A failed conversion is cached too, with converts
// false, so the same bytes stop the output again without another rendering.
struct Glyph {
    bool converts;  // false: the bytes are not CP932; output stops there
    int advance;
    int left;  // ink box relative to the cell's top-left
    int top;
    int width;
    int height;
    // An index and not a pointer, because bits may move whenever another glyph is appended.
    std::size_t offset;  // into Font::bits, width * height bytes
};

// A built face with everything rendered from it so far. It owns desc and attrs, which ReleaseFace
// gives back; glyphs and bits belong together, since each glyph's offset points into bits.
struct Font {
    LogFont key;
    // Holders counted by CreateFont and DeleteFont. At zero the font stays in the cache, ready to
    // be handed out again, but its slot may be taken for another face.
    int refs;
    uint64_t lastUse;
    PangoFontDescription* desc;
    PangoAttrList* attrs;
    int cell;    // cell height in pixels
    int ascent;  // baseline below the cell's top
    // Keyed by the single byte, or by lead byte << 8 | trail byte: 0x41 for "A", 0x82A0 for the
    // bytes 82 A0.
    std::unordered_map<uint16_t, Glyph> glyphs;
    std::vector<uint8_t> bits;
};

namespace {

// IPAGothic at 11 to 16 pixels loses "_" to the bytecode hinter; the
// autohinter keeps it, still without grey pixels.
constexpr char kAutohintRule[] =
    "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
    "<match target=\"font\"><edit name=\"autohint\" mode=\"assign\"><bool>true</bool></edit>"
    "</match></fontconfig>";

constexpr char kPresetMincho[] = "\x95\x57\x8f\x80\x96\xbe\x92\xa9";  // 標準明朝
constexpr char kPresetGothic[] =
    "\x95\x57\x8f\x80\x83\x53\x83\x56\x83\x62\x83\x4e";  // 標準ゴシック

// The cell for a LogFont height of 0 and for the default font.
constexpr int kDefaultCell = 16;
// Larger cells would ask for glyph images of gigabytes.
constexpr int kLargestCell = 2048;
// The size at which unused fonts begin to be replaced, not a hard limit: while every cached font
// is still held, the cache grows past it.
constexpr std::size_t kCachedFonts = 32;
// Beyond this distance from the origin nothing can reach the surface.
constexpr double kFarOff = 1e12;

// The fontconfig and Pango objects shared by all fonts, built once and kept until the process
// ends.
struct FontSystem {
    FcConfig* config;
    PangoFontMap* map;
    PangoContext* context;
    PangoContext* measure;  // unhinted metrics, for sizing faces
    cairo_font_options_t* options;
};

// Built by the first caller; later calls return the same objects. Failures while building are not
// reported.
FontSystem& Fonts() {
    static FontSystem system = [] {
        FontSystem s{};
        s.config = FcInitLoadConfigAndFonts();
        FcConfigParseAndLoadFromMemory(s.config, reinterpret_cast<const FcChar8*>(kAutohintRule),
                                       FcTrue);
        // The FreeType kind of font map is asked for because the next call needs a map that works
        // on fontconfig, and it is handed the config only after the autohint rule has been added.
        s.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(s.map), s.config);
        s.options = cairo_font_options_create();
        cairo_font_options_set_antialias(s.options, CAIRO_ANTIALIAS_NONE);
        // Hinted metrics round advances to whole pixels, which suits glyph images placed one by
        // one at integer pen positions.
        cairo_font_options_set_hint_metrics(s.options, CAIRO_HINT_METRICS_ON);
        s.context = pango_font_map_create_context(s.map);
        pango_cairo_context_set_font_options(s.context, s.options);
        // Chinese and Japanese share code points for many characters; the language tag makes Pango
        // prefer the Japanese fonts and forms.
        pango_context_set_language(s.context, pango_language_from_string("ja"));
        // Changed in a copy, since s.options must keep its hinted metrics for the contexts that
        // RotatedTextOut creates later.
        cairo_font_options_t* unhinted = cairo_font_options_copy(s.options);
        cairo_font_options_set_hint_metrics(unhinted, CAIRO_HINT_METRICS_OFF);
        s.measure = pango_font_map_create_context(s.map);
        pango_cairo_context_set_font_options(s.measure, unhinted);
        cairo_font_options_destroy(unhinted);
        return s;
    }();
    return system;
}

// Callers keep plain Font pointers, so each Font has its own allocation and stays in place when
// the vector grows.
std::vector<std::unique_ptr<Font>> fontCache;
// Counts CreateFont calls; it gives lastUse an order, not a time.
uint64_t fontClock = 0;
// Created by CurrentFont when first needed. The reference taken then is kept, so the slot is not
// recycled while other callers pair their creates and deletes.
Font* defaultFont = nullptr;

// The face a CP932 name stands for, as UTF-8.
std::string FamilyOf(const char* faceName) {
    // The presets are compared as CP932 bytes, before any conversion, and an empty name also ends
    // up as the Gothic face.
    if (faceName[0] == '\0' || std::strcmp(faceName, kPresetGothic) == 0) return "IPAGothic";
    if (std::strcmp(faceName, kPresetMincho) == 0) return "IPAMincho";
    std::string family;
    Cp932ToUtf8(faceName, &family);
    return family;
}

// Sizes the face in two steps: load it at the cell height, measure its ascent and descent, then
// set the size at which the two add up to the cell. Fills cell, ascent, desc and attrs; it frees
// no earlier ones, so a reused slot must pass through ReleaseFace first.
void BuildFace(Font* font) {
    const LogFont& key = font->key;
    // Widened before std::abs, as the most negative 32-bit height has no positive counterpart in
    // 32 bits. The sign is dropped: -16 and 16 both give a 16-pixel cell, though they remain
    // separate cache entries.
    int64_t height = key.height;
    font->cell = static_cast<int>(height == 0 ? kDefaultCell
                                              : std::min<int64_t>(std::abs(height), kLargestCell));
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, FamilyOf(key.faceName).c_str());
    // Weight 0 means the normal 400; other values are held within Pango's range of 100 to 1000.
    int weight = key.weight == 0 ? 400 : std::clamp<int>(key.weight, 100, 1000);
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, key.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(desc, font->cell * PANGO_SCALE);

    // Scale the face so that its ascent and descent together fill the cell.
    double ascent = font->cell * 0.8;
    // These shares stand when the face cannot be loaded or reports no extents; the size then stays
    // equal to the cell.
    double descent = font->cell * 0.2;
    // Measured without metric hinting: extents rounded to whole pixels would distort the ratio
    // used below, most of all in small cells.
    PangoFont* loaded = pango_font_map_load_font(Fonts().map, Fonts().measure, desc);
    if (loaded) {
        // The scaled font belongs to the loaded PangoFont, so it is not released here and its
        // extents are read before the unref.
        cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded));
        cairo_font_extents_t extents;
        if (scaled) {
            cairo_scaled_font_extents(scaled, &extents);
            if (extents.ascent + extents.descent > 0) {
                ascent = extents.ascent;
                descent = extents.descent;
            }
        }
        g_object_unref(loaded);
    }
    // With a cell of 16 and measured extents of 17.6 + 4.4 = 22, the size becomes 16 * 16 / 22 =
    // 11.64 pixels and the descent's share 3.2, rounded up to 4, which leaves an ascent of 12. The
    // 0.01 keeps a share that is whole but for floating-point noise, such as 3.000001, from being
    // rounded up to 4.
    double total = ascent + descent;
    pango_font_description_set_absolute_size(desc, font->cell * font->cell / total * PANGO_SCALE);
    // Room for the whole descent below the baseline; the ascent takes the rest.
    font->ascent = font->cell - static_cast<int>(std::ceil(font->cell * descent / total - 0.01));
    font->desc = desc;

    // The list is created even when it stays empty, so NewLayout can pass it on unconditionally.
    // Attributes without a set range cover the whole text.
    font->attrs = pango_attr_list_new();
    if (key.underline)
        pango_attr_list_insert(font->attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (key.strikeOut) pango_attr_list_insert(font->attrs, pango_attr_strikethrough_new(TRUE));
}

// Gives back the Pango objects only; CreateFont clears the glyph cache itself when it recycles the
// slot.
void ReleaseFace(Font* font) {
    if (font->desc) pango_font_description_free(font->desc);
    if (font->attrs) pango_attr_list_unref(font->attrs);
    font->desc = nullptr;
    font->attrs = nullptr;
}

// The caller owns the layout and must g_object_unref it. Its text must be UTF-8, which the callers
// get through Cp932ToUtf8.
PangoLayout* NewLayout(PangoContext* context, const Font* font, const std::string& utf8) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font->desc);
    pango_layout_set_attributes(layout, font->attrs);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    return layout;
}

// Draws with a fresh cairo context on an 8-bit mask and hands the mask over.
template <typename Draw, typename Use>
void WithMask(int w, int h, Draw draw, Use use) {
    // An empty box, such as the ink of a space, calls neither draw nor use, so callers need
    // sensible values beforehand.
    if (w <= 0 || h <= 0) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    draw(cr);
    // The context is finished and the surface flushed before the pixels are read directly;
    // otherwise pending drawing could be absent from them.
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    // A surface that failed, for want of memory for example, has no pixel data, so use is skipped
    // and nothing is painted.
    if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS)
        use(cairo_image_surface_get_data(mask), cairo_image_surface_get_stride(mask));
    cairo_surface_destroy(mask);
}

// Renders one character and appends its image to font->bits, so pointers taken into bits before
// the call may no longer hold. The zeroed glyph returned on a failed conversion has converts
// false.
Glyph RenderGlyph(Font* font, const char* bytes, int length) {
    Glyph glyph{};
    std::string utf8;
    if (!Cp932ToUtf8(std::string(bytes, static_cast<std::size_t>(length)), &utf8)) return glyph;
    glyph.converts = true;
    // A tab or line break counts as converted but has no advance and no ink, so one-line output
    // passes over it and carries on.
    if (length == 1 && static_cast<uint8_t>(bytes[0]) < 0x20) return glyph;  // controls

    PangoLayout* layout = NewLayout(Fonts().context, font, utf8);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    int baseline = PANGO_PIXELS(pango_layout_get_baseline(layout));
    glyph.advance = logical.width;
    glyph.left = ink.x;
    // Moves the ink from Pango's baseline to the font's own: with ink.y 3, a layout baseline of 14
    // and an ascent of 12, the ink starts 1 pixel below the cell's top.
    glyph.top = font->ascent + ink.y - baseline;
    glyph.offset = font->bits.size();
    WithMask(
        ink.width, ink.height,
        [&](cairo_t* cr) {
            // Shifts the drawing so that the ink box's corner falls on the mask's (0, 0); the mask
            // holds the ink and no margin.
            cairo_move_to(cr, -ink.x, -ink.y);
            pango_cairo_show_layout(cr, layout);
        },
        [&](const uint8_t* data, int stride) {
            // Set only once a mask exists. Without one the glyph keeps its advance but has a 0 by
            // 0 image, which matches the nothing added to bits.
            glyph.width = ink.width;
            glyph.height = ink.height;
            for (int y = 0; y < ink.height; ++y) {
                const uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
                // Cairo pads its rows to a stride; only the ink's bytes are kept, which is why
                // TextOut passes the glyph's width as the stride.
                font->bits.insert(font->bits.end(), row, row + ink.width);
            }
        });
    g_object_unref(layout);
    return glyph;
}

// Renders a character on first use and finds it in the map afterwards. The reference survives
// later insertions, as unordered_map does not move its elements; it ends when CreateFont clears
// the map for another face.
const Glyph& FindGlyph(Font* font, const char* bytes, int length) {
    uint16_t code = length == 2 ? static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 |
                                                        static_cast<uint8_t>(bytes[1]))
                                : static_cast<uint8_t>(bytes[0]);
    auto found = font->glyphs.find(code);
    if (found != font->glyphs.end()) return found->second;
    return font->glyphs.emplace(code, RenderGlyph(font, bytes, length)).first->second;
}

// The byte length of the character at `pos`: 1 or 2, or 0 when a lead byte
// has no trail byte before the end.
int CharLength(const char* text, int length, int pos) {
    // Needs pos < length, which the loop in WalkGlyphs guarantees.
    if (!IsLeadByte(static_cast<uint8_t>(text[pos]))) return 1;
    return pos + 1 < length ? 2 : 0;
}

// Walks the characters that convert, calling visit(glyph, penX); returns
// the advance, and through `used` the bytes walked.
template <typename Visit>
int WalkGlyphs(Font* font, const char* text, int length, Visit visit, int* used = nullptr) {
    int pen = 0;
    int pos = 0;
    while (pos < length) {
        int size = CharLength(text, length, pos);
        if (size == 0) break;
        const Glyph& glyph = FindGlyph(font, text + pos, size);
        // Leaves before pos advances, so `used` ends at the last good character: "A", an
        // unconvertible pair, "B" gives 1.
        if (!glyph.converts) break;
        visit(glyph, pen);
        pen += glyph.advance;
        pos += size;
    }
    if (used) *used = pos;
    return pen;
}

// A context with no font selected draws with the shared default font.
Font* CurrentFont(DeviceContext* dc) {
    if (dc->font) return dc->font;
    if (!defaultFont) {
        LogFont desc{};
        desc.height = kDefaultCell;
        defaultFont = CreateFont(desc);
    }
    return defaultFont;
}

// The UTF-8 of the characters before the first one that does not convert.
std::string ToUtf8(Font* font, const char* text, int length) {
    int used = 0;
    // Walking the glyphs finds the cut, so boxed and rotated text stop at the same character as
    // one-line output. It also renders any glyph not yet cached.
    WalkGlyphs(
        font, text, length, [](const Glyph&, int) {}, &used);
    std::string utf8;
    Cp932ToUtf8(std::string(text, static_cast<std::size_t>(used)), &utf8);
    return utf8;
}

// Text turned by the font's escapement about (x, y), counter-clockwise.
void RotatedTextOut(DeviceContext* dc, Font* font, int x, int y, const char* text, int length) {
    std::string utf8 = ToUtf8(font, text, length);
    // A context of its own, because pango_cairo_update_context below stores the rotation in it; in
    // the shared context it would carry over to other text.
    PangoContext* context = pango_font_map_create_context(Fonts().map);
    pango_cairo_context_set_font_options(context, Fonts().options);
    PangoLayout* layout = NewLayout(context, font, utf8);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    int baseline = PANGO_PIXELS(pango_layout_get_baseline(layout));

    // Escapement counts tenths of a degree: 900 is a quarter turn.
    double angle = font->key.escapement / 10.0 * M_PI / 180.0;
    double c = std::cos(angle);
    double s = std::sin(angle);
    int w = logical.width;
    int h = font->cell;
    int pad = h;  // room for ink outside the cell (italics, accents)
    double xs[4] = {0, double(w), 0, double(w)};
    double ys[4] = {0, 0, double(h), double(h)};
    double minX = x, minY = y, maxX = x, maxY = y;  // corner 0 is (x, y)
    for (int i = 1; i < 4; ++i) {
        // Screen y grows downwards, so a counter-clockwise turn subtracts the sine from y. At 900,
        // c is 0 and s is 1, and the end of the text (w, 0) lands at (x, y - w), straight above
        // the start.
        double px = x + xs[i] * c + ys[i] * s;
        double py = y - xs[i] * s + ys[i] * c;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    // Far off the surface the corners leave int's range: clamp before converting.
    auto pixel = [](double v) { return static_cast<int64_t>(std::clamp(v, -kFarOff, kFarOff)); };
    // The mask covers only the part of the turned, padded cell that lies on the surface; when
    // there is none, drawing is skipped and just the cleanup remains.
    PixelBox box;
    if (ClipToSurface(dc->surface, pixel(std::floor(minX)) - pad, pixel(std::floor(minY)) - pad,
                      pixel(std::ceil(maxX)) + pad, pixel(std::ceil(maxY)) + pad, &box)) {
        auto place = [&](cairo_t* cr) {
            // Moves the origin to (x, y) as seen from the mask's corner and then turns about it;
            // cairo's positive angles run clockwise on screen, hence the minus sign.
            cairo_translate(cr, double(x) - box.left, double(y) - box.top);
            cairo_rotate(cr, -angle);
        };
        // Returns the callback that paints a mask in one colour. It copies what it uses, since the
        // pixel parameter is gone by the time WithMask calls it.
        auto paint = [&](uint32_t pixel) {
            return [=](const uint8_t* data, int stride) {
                PaintMask(dc, box.left, box.top, data, box.right - box.left, box.bottom - box.top,
                          stride, pixel);
            };
        };
        // The background goes first so the text lands on top. It needs a mask as well, because a
        // turned rectangle is not a box that FillBox could fill.
        if (dc->bkMode == kOpaque)
            WithMask(
                box.right - box.left, box.bottom - box.top,
                [&](cairo_t* cr) {
                    place(cr);
                    cairo_rectangle(cr, 0, 0, w, h);
                    cairo_fill(cr);
                },
                paint(DcPixel(dc, dc->bkColor)));
        WithMask(
            box.right - box.left, box.bottom - box.top,
            [&](cairo_t* cr) {
                // The order matters: the context takes the rotation from cr, so place comes first,
                // and the layout must then be told to drop what it computed for unrotated text.
                place(cr);
                pango_cairo_update_context(cr, context);
                pango_layout_context_changed(layout);
                cairo_move_to(cr, 0, font->ascent - baseline);
                pango_cairo_show_layout(cr, layout);
            },
            paint(DcPixel(dc, dc->textColor)));
    }
    g_object_unref(layout);
    g_object_unref(context);
}

// Compares raw bytes, so two equal names match only if the bytes after their ends agree too;
// CreateFont zeroes them for that reason.
bool SameKey(const LogFont& a, const LogFont& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Returns the cached font with the same key, or builds one in the least recently created unused
// slot once the cache is full, or in a new slot. Each call takes one reference, to be returned
// through DeleteFont.
Font* CreateFont(const LogFont& desc) {
    LogFont key = desc;
    // Bytes after the name's end do not tell faces apart.
    std::size_t nameLength = strnlen(desc.faceName, sizeof desc.faceName - 1);
    std::memset(key.faceName, 0, sizeof key.faceName);
    std::memcpy(key.faceName, desc.faceName, nameLength);
    ++fontClock;
    for (auto& font : fontCache) {
        if (SameKey(font->key, key)) {
            // This may revive a font whose count had dropped to 0, with all its rendered glyphs
            // still usable.
            ++font->refs;
            font->lastUse = fontClock;
            return font.get();
        }
    }
    Font* slot = nullptr;
    // Only fonts with no references qualify, the one with the smallest lastUse first. Drawing does
    // not update lastUse; creating does.
    if (fontCache.size() >= kCachedFonts) {
        for (auto& font : fontCache)
            if (font->refs == 0 && (!slot || font->lastUse < slot->lastUse)) slot = font.get();
    }
    if (slot) {
        // The slot keeps its address while its face changes, so a pointer must not be used after
        // its last reference has been given back. Glyphs and bits are cleared together because the
        // offsets index bits.
        ReleaseFace(slot);
        slot->glyphs.clear();
        slot->bits.clear();
    } else {
        fontCache.push_back(std::make_unique<Font>());
        slot = fontCache.back().get();
    }
    slot->key = key;
    slot->refs = 1;
    slot->lastUse = fontClock;
    BuildFace(slot);
    return slot;
}

// Frees nothing, so creating the same font again is cheap. Null is accepted, and the count stops
// at 0.
void DeleteFont(Font* font) {
    if (font && font->refs > 0) --font->refs;
}

// Collects and sorts all faces before the first visit. A false from visit ends the listing, and
// the name passed to it is valid only during that call.
void EnumerateFontFaces(bool (*visit)(const char* name, uint8_t charSet, void* user), void* user) {
    // An empty pattern matches every font the config knows; the object set limits what is returned
    // for each.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, FC_SYMBOL, nullptr);
    FcFontSet* set = FcFontList(Fonts().config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set) return;

    struct Face {
        std::string name;
        uint8_t charSet;
    };
    std::vector<Face> faces;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // Takes the font's first family name only. The string belongs to the pattern, so it is
        // converted into a separate one before the set is destroyed.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        const char* utf8 = reinterpret_cast<const char*>(family);
        std::string name;
        // Skips families that CP932 cannot express, since callers could not ask for them by name,
        // and names longer than 31 bytes.
        if (!Utf8ToCp932(utf8, &name) || name.empty() || name.size() > 31) continue;
        FcBool symbol = FcFalse;
        FcPatternGetBool(set->fonts[i], FC_SYMBOL, 0, &symbol);
        FcLangSet* langs = nullptr;
        bool japanese =
            FcPatternGetLangSet(set->fonts[i], FC_LANG, 0, &langs) == FcResultMatch &&
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
        // Symbol comes before Japanese: a symbol font that also covers "ja" still reports 2.
        faces.push_back({name, static_cast<uint8_t>(symbol ? 2 : japanese ? 128 : 0)});
    }
    FcFontSetDestroy(set);
    // fontconfig lists one pattern per file; report each family once, in a
    // stable order.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face& a, const Face& b) { return a.name < b.name; });
    // std::unique only removes neighbours, so it relies on the sort. The sort being stable, the
    // entry kept, and with it the charSet, is the first one fontconfig listed for the family.
    faces.erase(std::unique(faces.begin(), faces.end(),
                            [](const Face& a, const Face& b) { return a.name == b.name; }),
                faces.end());
    for (const Face& face : faces)
        if (!visit(face.name.c_str(), face.charSet, user)) break;
}

// Leaves reference counts alone: the caller still owns both fonts. Null selects the default font,
// and null is returned when that was in effect.
Font* SelectFont(DeviceContext* dc, Font* font) {
    Font* previous = dc->font;
    dc->font = font;
    return previous;
}

void TextOut(DeviceContext* dc, int x, int y, const char* text, int length) {
    if (!text || length <= 0) return;
    Font* font = CurrentFont(dc);
    // 3600 is a full turn, so 0, 3600 and -7200 all take the upright path with its cached glyphs.
    if (font->key.escapement % 3600 != 0) {
        RotatedTextOut(dc, font, x, y, text, length);
        return;
    }
    if (dc->bkMode == kOpaque) {
        // The background needs the full width before any text is painted, hence a walk that only
        // measures; it leaves the glyphs cached for the second walk.
        int width = WalkGlyphs(font, text, length, [](const Glyph&, int) {});
        FillBox(dc, x, y, int64_t{x} + width, int64_t{y} + font->cell, DcPixel(dc, dc->bkColor));
    }
    uint32_t pixel = DcPixel(dc, dc->textColor);
    // bits.data() is read afresh for each glyph, because fetching the next one may append to bits
    // and move it. The sums are 64-bit so that an x near int's limit does not overflow.
    WalkGlyphs(font, text, length, [&](const Glyph& glyph, int pen) {
        PaintMask(dc, int64_t{x} + pen + glyph.left, int64_t{y} + glyph.top,
                  font->bits.data() + glyph.offset, glyph.width, glyph.height, glyph.width, pixel);
    });
}

// Empty or null text still has the height of a cell. Escapement is ignored: the size is that of
// the unrotated line.
void TextExtent(DeviceContext* dc, const char* text, int length, int* cx, int* cy) {
    Font* font = CurrentFont(dc);
    *cx = text && length > 0 ? WalkGlyphs(font, text, length, [](const Glyph&, int) {}) : 0;
    *cy = font->cell;
}

// Lays the text out in the box and returns the height of all its lines, even those that fall below
// the box. With draw false it only measures, and the surface is left alone.
int DrawTextBox(DeviceContext* dc, int left, int top, int right, int bottom, const char* text,
                int align, bool draw) {
    if (!text || text[0] == '\0') return 0;
    Font* font = CurrentFont(dc);
    std::string utf8 = ToUtf8(font, text, static_cast<int>(std::strlen(text)));
    PangoLayout* layout = NewLayout(Fonts().context, font, utf8);
    // Pango widths are ints in 1/1024 pixel: wider boxes wrap at the widest it takes.
    int64_t boxWidth = int64_t{right} - left;
    // A box with no positive width sets no wrapping width, so lines break only where the text
    // itself has line breaks.
    if (boxWidth > 0)
        pango_layout_set_width(
            layout,
            static_cast<int>(std::min<int64_t>(boxWidth, INT32_MAX / PANGO_SCALE)) * PANGO_SCALE);
    // Breaks between words where possible, and inside a word only when it is too wide for a line
    // of its own.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, align == 1   ? PANGO_ALIGN_CENTER
                                       : align == 2 ? PANGO_ALIGN_RIGHT
                                                    : PANGO_ALIGN_LEFT);
    // The count makes Pango break the lines, so width, wrapping and alignment have to be set
    // before it. Three lines in a 16-pixel cell give 48.
    int lines = pango_layout_get_line_count(layout);
    int height = lines * font->cell;

    // Lines step by the cell height, as the one-line output's cells do.
    PixelBox clip;
    if (draw && ClipToSurface(dc->surface, left, top, right, bottom, &clip)) {
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        if (dc->bkMode == kOpaque) {
            uint32_t bk = DcPixel(dc, dc->bkColor);
            // Counts lines rather than using Pango's own y, whose line spacing may differ from the
            // cell height.
            int row = 0;
            do {
                PangoRectangle logical;
                pango_layout_iter_get_line_extents(iter, nullptr, &logical);
                int64_t lineTop = top + int64_t{row} * font->cell;
                // logical.x holds the shift that alignment gave the line, so a centred line gets
                // its background just behind its text and not across the whole box.
                int64_t lineLeft = left + int64_t{PANGO_PIXELS(logical.x)};
                FillBox(dc, std::max<int64_t>(lineLeft, clip.left),
                        std::max<int64_t>(lineTop, clip.top),
                        std::min<int64_t>(lineLeft + PANGO_PIXELS(logical.width), clip.right),
                        std::min<int64_t>(lineTop + font->cell, clip.bottom), bk);
                ++row;
            } while (pango_layout_iter_next_line(iter));
            // The background pass has run the iterator to the last line; the text pass needs a new
            // one at the first.
            pango_layout_iter_free(iter);
            iter = pango_layout_get_iter(layout);
        }
        WithMask(
            clip.right - clip.left, clip.bottom - clip.top,
            [&](cairo_t* cr) {
                int row = 0;
                do {
                    PangoRectangle logical;
                    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
                    // Here the y coordinate is the line's baseline, not its top: with top equal to
                    // clip.top, row 2, a cell of 16 and an ascent of 12, it is 44 pixels down the
                    // mask.
                    cairo_move_to(cr, double(left) - clip.left + PANGO_PIXELS(logical.x),
                                  double(top) - clip.top + double(row) * font->cell + font->ascent);
                    pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
                    ++row;
                } while (pango_layout_iter_next_line(iter));
            },
            [&](const uint8_t* data, int stride) {
                PaintMask(dc, clip.left, clip.top, data, clip.right - clip.left,
                          clip.bottom - clip.top, stride, DcPixel(dc, dc->textColor));
            });
        pango_layout_iter_free(iter);
    }
    g_object_unref(layout);
    return height;
}

}  // namespace platform
