#pragma once

namespace engine {

// How labels place their lines inside their box.
enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

} // namespace engine
