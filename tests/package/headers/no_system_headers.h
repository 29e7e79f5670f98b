#pragma once
// Included after the library's headers: none of the window system's or the font libraries'
// headers may have come in with them, nor any of their macros.

#if defined(X_PROTOCOL) || defined(KeyPress) || defined(Success) || defined(CurrentTime) || \
    defined(ShmCompletion)
#error "an installed header brings in Xlib"
#endif
#if defined(SDL_MAJOR_VERSION) || defined(SDL_INIT_VIDEO)
#error "an installed header brings in SDL"
#endif
#if defined(FREETYPE_MAJOR) || defined(FT_FREETYPE_H)
#error "an installed header brings in FreeType"
#endif
#if defined(FC_MAJOR) || defined(FC_FAMILY)
#error "an installed header brings in fontconfig"
#endif
#if defined(GLIB_MAJOR_VERSION) || defined(G_BEGIN_DECLS)
#error "an installed header brings in GLib"
#endif
#if defined(ATK_TYPE_OBJECT)
#error "an installed header brings in ATK"
#endif
