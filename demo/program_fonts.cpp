/*
 * Returns a fixed table of two families, and no file is checked for existence here.
 */
#include "demo/program_fonts.h"

kiv::text::FaceFileTable DemoFontFiles() {
  // Each family lists four files in the order regular, bold, italic, bold italic, as their names
  // show.
  return {
      {"Liberation Sans",
       {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf"}},
      {"DejaVu Sans",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"}},
  };
}
