#pragma once
// A menu command from an action and the answer it gives the dispatch (true: handled).
#include "menus/ui/Menus.h"

#include <functional>
#include <utility>

namespace EditX {

inline Menus::Handler answer(bool result, std::function<void()> action)
{
    return [result, action = std::move(action)] {
        action();
        return result;
    };
}

} // namespace EditX
