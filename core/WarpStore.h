#pragma once

// The store's side of a warp between routes, kept out of the warp's view so the view only draws. Every
// write of a warp is one store group: a kill half-way leaves the route and its progress as they were.
class WarpStore {
public:
    // The end of a completed route: the next route follows from the stored route and divergence.
    static constexpr int routeEndWarp = 1;
    // A travel chosen on the time line: the caller has stored the route already.
    static constexpr int timeLineWarp = 2;

    // routeEndWarp stores the next route, marks it found and stores its entry event for the event scene;
    // both kinds then reset the route's progress (divergence 0, experience 0, the six last-stage product
    // flags removed) and keep everything else. A caller that stores the route of a timeLineWarp first
    // should hold both in one group of its own (engine::UserDefault::beginTransaction), which this joins.
    // Any other kind stores nothing.
    static void storeWarp(int kind);
    // The route an ending sends the player back to: the one the warp into it left, as stored with that
    // warp; for a store from before the warps kept it (or one whose route does not lead there), the first
    // route whose stage rows lead to the ending.
    static int getRouteBeforeEnding(int endingId);
};
