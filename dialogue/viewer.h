// The viewer's main program: three questions, the listing's pattern table, the draw loop.
#pragma once

namespace radview {

class TextFile;
class Screen;
class Keyboard;

// Runs the whole dialogue and draw loop. Never returns normally: it ends through endProgram()
// (or a RuntimeError, or the user break), which unwind to main.
[[noreturn]] void runViewer(TextFile& file, Screen& screen, Keyboard& keyboard);

}  // namespace radview
