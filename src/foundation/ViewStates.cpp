#include "ViewStates.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {

// Calls f for every branch (an index with children) of a tree's model,
// as far as it is loaded, up to a bound that keeps a huge model cheap.
void forEachBranch(const QTreeView* pTree, const std::function<void(const QModelIndex&)>& f)
{
    const QAbstractItemModel* pModel = pTree->model();
    if (!pModel)
        return;
    int nLeft = 20000;
    std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
        for (int r = 0; r < pModel->rowCount(parent) && nLeft > 0; ++r, --nLeft) {
            const QModelIndex i = pModel->index(r, 0, parent);
            if (pModel->hasChildren(i)) {
                f(i);
                visit(i);
            }
        }
    };
    visit(pTree->rootIndex());
}

} // namespace

void CViewStates::take(const QWidget* pWindow)
{
    m_views.clear();
    for (QAbstractItemView* pView : pWindow->findChildren<QAbstractItemView*>()) {
        if (!pView->isVisible())
            continue; // a combo box's closed list
        CView v;
        v.pView = pView;
        v.nScrollX = pView->horizontalScrollBar()->value();
        v.nScrollY = pView->verticalScrollBar()->value();
        if (auto* pTree = qobject_cast<QTreeView*>(pView))
            forEachBranch(pTree, [&](const QModelIndex& i) {
                if (pTree->isExpanded(i))
                    v.open.emplace_back(i);
            });
        m_views.push_back(std::move(v));
    }
}

void CViewStates::putBack()
{
    for (const CView& v : m_views) {
        if (!v.pView)
            continue;
        if (auto* pTree = qobject_cast<QTreeView*>(v.pView.data()))
            forEachBranch(pTree, [&](const QModelIndex& i) {
                pTree->setExpanded(i, std::find(v.open.begin(), v.open.end(), i) != v.open.end());
            });
        // The scroll ranges follow the open branches before the positions
        // come back.
        v.pView->doItemsLayout();
        v.pView->horizontalScrollBar()->setValue(v.nScrollX);
        v.pView->verticalScrollBar()->setValue(v.nScrollY);
    }
    m_views.clear();
}
