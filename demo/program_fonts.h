#pragma once
// Where Debian installs the families that the demonstration's window descriptions name through
// their aliases (fonts-liberation for Arial, fonts-dejavu-core for MS Sans Serif). Given to the
// font cache at start-up, each face is found with a stat of one file, and the program never loads
// fontconfig; where a file is not there, fontconfig finds the family as for any other name.

#include "platform/graphics/font_match.h"

kiv::text::FaceFileTable DemoFontFiles();
