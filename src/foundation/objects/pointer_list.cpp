/*
 * Links nodes in order of arrival and deletes them on removal or with the list. The finite list
 * adds a running total of node sizes, and drops nodes from the head while that total exceeds its
 * capacity.
 */
#include "foundation/objects/pointer_list.h"

#include <utility>

CPointerList::~CPointerList() {
    while (head_) CPointerList::remove(head_);
}

CPointerListObject* CPointerList::append(std::unique_ptr<CPointerListObject> node) {
    CPointerListObject* const added = node.release();
    added->previous_ = tail_;
    added->next_ = nullptr;
    added->owner_ = this;
    (tail_ ? tail_->next_ : head_) = added;
    tail_ = added;
    return added;
}

void CPointerList::remove(CPointerListObject* node) {
    (node == head_ ? head_ : node->previous_->next_) = node->next_;
    (node == tail_ ? tail_ : node->next_->previous_) = node->previous_;
    delete node;
}

std::size_t CPointerList::count() const {
    std::size_t nodes = 0;
    for (const CPointerListObject* node = head_; node; node = node->next_) ++nodes;
    return nodes;
}

CPointerListObject* CFinitePointerList::append(std::unique_ptr<CPointerListObject> node) {
    // Counted before it is linked, so the new node itself cannot be dropped: with capacity 10,
    // sizes 4 and 5 plus 3 make 12, and dropping the 4 leaves 8.
    total_ += node->size();
    drop_oldest_until_within_budget();
    return CPointerList::append(std::move(node));
}

void CFinitePointerList::remove(CPointerListObject* node) {
    // Must precede the base call, which deletes the node.
    total_ -= node->size();
    on_remove(node);
    CPointerList::remove(node);
}

void CFinitePointerList::set_capacity(std::size_t capacity) {
    capacity_ = capacity;
    drop_oldest_until_within_budget();
}

void CFinitePointerList::drop_oldest_until_within_budget() {
    while (total_ > capacity_ && head()) remove(head());
}
