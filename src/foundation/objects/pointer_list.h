// Intrusive lists that own their nodes. The finite one is a cache: it drops its oldest nodes to stay within a budget.
#pragma once

#include <cstddef>
#include <memory>

class CPointerList;

class CPointerListObject {
public:
    CPointerListObject() = default;
    CPointerListObject(const CPointerListObject&) = delete;
    CPointerListObject& operator=(const CPointerListObject&) = delete;
    virtual ~CPointerListObject() = default;

    // What the node counts for in a budget. It must not change while the node is in a list.
    virtual std::size_t size() const { return 0; }

    CPointerListObject* previous() const { return previous_; }
    CPointerListObject* next() const { return next_; }
    CPointerList* owner() const { return owner_; }

private:
    friend class CPointerList;

    CPointerListObject* previous_ = nullptr;
    CPointerListObject* next_ = nullptr;
    CPointerList* owner_ = nullptr;
};

class CPointerList {
public:
    CPointerList() = default;
    CPointerList(const CPointerList&) = delete;
    CPointerList& operator=(const CPointerList&) = delete;
    virtual ~CPointerList();

    virtual CPointerListObject* append(std::unique_ptr<CPointerListObject> node);

    // Deletes the node, which must be in this list.
    virtual void remove(CPointerListObject* node);

    CPointerListObject* head() const { return head_; }  // the oldest
    CPointerListObject* tail() const { return tail_; }  // the newest
    std::size_t count() const;

private:
    CPointerListObject* head_ = nullptr;
    CPointerListObject* tail_ = nullptr;
};

class CFinitePointerList : public CPointerList {
public:
    explicit CFinitePointerList(std::size_t capacity = 0) : capacity_(capacity) {}

    // A node that is larger than the whole budget is kept all the same, alone.
    CPointerListObject* append(std::unique_ptr<CPointerListObject> node) override;
    void remove(CPointerListObject* node) override;

    void set_capacity(std::size_t capacity);
    std::size_t capacity() const { return capacity_; }
    std::size_t total() const { return total_; }

protected:
    // Called just before a node is removed, but not when the list itself is destroyed.
    virtual void on_remove(CPointerListObject* /*node*/) {}

private:
    void drop_oldest_until_within_budget();

    std::size_t capacity_;
    std::size_t total_ = 0;
};
