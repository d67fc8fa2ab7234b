#pragma once

#include <string>

// How an event script is cut into pages, the one rule the event player (story/EventScript) and the model
// (the read pages a save may hold) share: "</PAGE>" ends a chunk, and a line holding "<PAGE>" anywhere
// starts the next page.
namespace ScriptPages {
inline const std::string PAGE_START = "<PAGE>";
inline const std::string PAGE_END = "</PAGE>";

// The pages a player can reach in the script's text: 1 to this.
int count(const std::string& text);
} // namespace ScriptPages
