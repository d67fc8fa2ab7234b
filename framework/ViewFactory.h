#pragma once

// The last step of every view factory (createWithParamParent, createWithParam): a view whose set-up
// succeeded is handed to the autorelease pool and returned for the caller to add to the scene graph;
// one whose set-up failed is destroyed and null comes back.
//
//     auto* view = new CommonDialogView();
//     return ViewFactory::finishCreation(view, view->setUp(param, parent));
class ViewFactory {
public:
    // `view` carries the one reference `new` gave it; this call takes it over.
    template <typename View> static View* finishCreation(View* view, bool setUpSucceeded);
};

template <typename View> View* ViewFactory::finishCreation(View* view, bool setUpSucceeded) {
    if (!setUpSucceeded) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}
