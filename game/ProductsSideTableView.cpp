#include "game/ProductsSideTableView.h"

ProductsSideTableView::ProductsSideTableView() {}
ProductsSideTableView* ProductsSideTableView::createWithParamParent(void*, VelmCallBack*) { return nullptr; }
int ProductsSideTableView::checkProductStateForLastStage(int) { return 0; }
void ProductsSideTableView::calcData() {}
void ProductsSideTableView::reloadTableData() {}
void ProductsSideTableView::shouldReloadData() {}
void ProductsSideTableView::reDrawTable() {}
void ProductsSideTableView::onSort(engine::Ref*) {}
void ProductsSideTableView::onCloseProductsSideTableView(engine::Ref*) {}
void ProductsSideTableView::changeTouchableState(bool) {}
void ProductsSideTableView::scrollViewDidScroll(engine::ScrollView*) {}
void ProductsSideTableView::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}
engine::Size ProductsSideTableView::tableCellSizeForIndex(engine::TableView*, ssize_t) { return cellSize; }
engine::TableViewCell* ProductsSideTableView::tableCellAtIndex(engine::TableView*, ssize_t) { return nullptr; }
ssize_t ProductsSideTableView::numberOfCellsInTableView(engine::TableView*) { return 0; }
void ProductsSideTableView::eventFromView(const char*, void*) {}
bool ProductsSideTableView::setUp(void*, VelmCallBack*) { return true; }
