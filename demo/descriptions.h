#pragma once
// The window descriptions of the demonstration, compiled in from demo/*.dfm.

extern const char kUnit1Description[];
extern const char kpenwidthunitDescription[];
extern const char kcolorUnitDescription[];
