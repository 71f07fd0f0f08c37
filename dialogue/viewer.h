// The dialogue: three questions, the listing's pattern table, and the draw loop.
#pragma once

namespace radview {

class TextFile;
class Screen;
class Keyboard;

// Runs the whole dialogue and draw loop. Never returns normally: it ends by endProgram(), a
// RuntimeError or the user break, all of which unwind to main.
[[noreturn]] void runViewer(TextFile& file, Screen& screen, Keyboard& keyboard);

}  // namespace radview
