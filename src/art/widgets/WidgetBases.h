#pragma once

namespace brimble {

class SymbolLibrary;

// The hand-written bases and the symbols with a class of their own, made known to a symbol
// library: each base with its factory and what its symbols must carry (the validator checks it),
// each self-symbol with its class. Screens then create symbols by class through the library only.
class WidgetBases {
public:
    static void registerAll(SymbolLibrary& library);
};

} // namespace brimble
