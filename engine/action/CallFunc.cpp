/*
 * Runs a stored function as an instant action: the inherited step marks the action done, then
 * calls update, which invokes the function unless it is empty.
 */
#include "engine/action/CallFunc.h"

#include "engine/base/Log.h"

#include <utility>

namespace engine {

CallFunc::CallFunc(std::function<void()> callback) : function(std::move(callback)) {}

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function)
        Log::write("CallFunc", "empty function, the action will do nothing");
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::update(float) {
    if (function)
        function();
}

} // namespace engine
