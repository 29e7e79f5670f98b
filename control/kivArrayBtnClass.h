#pragma once
// Makes TKivArrayBtn loadable from window descriptions: its class and published properties.

namespace kiv {

// Registers the class with the loader; calling it again does nothing.
void RegisterKivArrayBtn();

}  // namespace kiv
