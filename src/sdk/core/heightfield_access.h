// Accessors of the host's heightfield slots. Each host entry becomes an operation that throws the entry's refusal as
// MSF_ERRCODE, so that a plug-in's algorithm reads without result checks and its export reports the first failure.
#pragma once

#include <cstdint>

#include "foundation/plugin/plugin_api.h"

namespace mesaform::sdk {

class heightfield {
public:
    virtual ~heightfield() = default;

    virtual void allocate(int32_t width, int32_t breadth) = 0;
    virtual void get_info(MSF_HF_INFO* info, MSF_HF_LIMITS* limits, float** data);
    virtual void get_range(float* low, float* high, const MSF_RECT* rect = nullptr);
    virtual float range_low(const MSF_RECT* rect = nullptr);
    virtual float range_high(const MSF_RECT* rect = nullptr);
    virtual float interpolated_elevation(double x, double y);
    virtual float elevation(int32_t column, int32_t row);
    virtual void set_elevation(int32_t column, int32_t row, float elevation);
    virtual void fill(float elevation, const MSF_RECT* rect = nullptr);
    virtual void get_size(int32_t* width, int32_t* breadth);
    virtual void extent(MSF_RECT* rect);
    virtual int32_t width();
    virtual int32_t breadth();
    virtual float normalize(float elevation) const;
    virtual float normalized_interpolated_elevation(double x, double y);
    virtual float normalized_elevation(int32_t column, int32_t row);
    virtual void copy_region_from(heightfield& source, const MSF_RECT* source_rect, const MSF_RECT* destination_rect,
                                  int32_t merge_function, int32_t resampling);
    virtual void copy_region_to(heightfield& destination, const MSF_RECT* source_rect, const MSF_RECT* destination_rect,
                                int32_t merge_function, int32_t resampling);
    virtual bool is_valid() const = 0;
    virtual void begin_modify();
    virtual void end_modify();  // and reads the range again
    virtual void bounds(MSF_RECT* rect);
    virtual bool contains(int32_t column, int32_t row) const;
    virtual void normal(double x, double y, MSF_VEC3* normal);
    virtual void set_normal_mode(int32_t mode);
    virtual void set_smooth_normals(uint8_t on);
    virtual void convert_coordinates(int32_t from_space, int32_t to_space, const MSF_VEC3* in, MSF_VEC3* out);
    virtual void transform_point(const MSF_VEC3* point, MSF_VEC3* out);
    // Without a target, `origin` must start an MSF_RAY. Answers whether the ray hit.
    virtual bool intersect_ray(const MSF_VEC3* origin, int32_t flag, MSF_VEC3* hit, const MSF_VEC3* target);
    virtual void refresh();
    virtual int32_t slot() const = 0;

    const MSF_RECT& region() const { return region_; }
    int32_t host_width() const { return host_width_; }
    int32_t host_breadth() const { return host_breadth_; }
    int32_t region_width() const { return region_width_; }
    int32_t region_height() const { return region_height_; }
    float low() const { return range_low_; }
    float high() const { return range_high_; }
    float span() const { return span_; }
    float inverse_span() const { return inverse_span_; }

protected:
    void read_whole_range();

    MSF_RECT region_{0, 0, -1, -1};
    int32_t host_width_ = 0;
    int32_t host_breadth_ = 0;
    int32_t region_width_ = 0;
    int32_t region_height_ = 0;
    float range_low_ = 0;
    float range_high_ = 0;
    float span_ = 0;
    float inverse_span_ = 1;
};

// Slot 1, which cannot be replaced. Its region is the selection's bounds within the extent.
class doc_heightfield : public heightfield {
public:
    void allocate(int32_t width, int32_t breadth) override;  // throws MSF_NOT_AVAILABLE
    bool is_valid() const override { return true; }
    void bounds(MSF_RECT* rect) override;
    void refresh() override;  // throws MSF_FAILED when nothing is selected within the extent
    int32_t slot() const override { return MSF_DOCUMENT_SLOT; }
};

// A scratch heightfield of the plug-in's own, held from allocate to release or destruction.
class scratch_heightfield : public heightfield {
public:
    scratch_heightfield() = default;
    ~scratch_heightfield() override;
    scratch_heightfield(const scratch_heightfield&) = delete;
    scratch_heightfield& operator=(const scratch_heightfield&) = delete;

    // Gives back the slot it holds, then asks for a new one; MSF_HOST_REFUSED when none is free.
    void allocate(int32_t width, int32_t breadth) override;
    // Gives the slot back, if it holds one.
    void release();
    bool is_valid() const override { return slot_ != 0; }
    void refresh() override;
    int32_t slot() const override { return slot_; }

private:
    int32_t slot_ = 0;
};

// A copy of a window of the document, for working on and previewing before the result goes back. Outside its window,
// or before it holds a copy, it reads the document.
class scratch_window : public scratch_heightfield {
public:
    enum copy_flags : uint32_t {
        skip_selection_test = 1,
        window_is_selection = 2,
        then_modify_document = 4,
    };

    float elevation(int32_t column, int32_t row) override;
    float interpolated_elevation(double x, double y) override;

    void copy_from_document(uint32_t flags);
    void copy_to_document();

    const MSF_RECT& window() const { return window_; }
    doc_heightfield& document() { return document_; }

private:
    bool in_window(double x, double y) const;

    MSF_RECT window_{0, 0, -1, -1};
    doc_heightfield document_;
};

// Blocks for the module's own library code, from the host's memory, so that the host's checks see them.
class host_allocator {
public:
    virtual ~host_allocator() = default;
    virtual void* alloc(uint32_t size, const char* tag);
    virtual void* alloc_zeroed(uint32_t count, uint32_t element_size, const char* tag);
    virtual void* realloc(void* block, uint32_t size, const char* tag);
    virtual void free(void* block);  // throws a refusal
};

}  // namespace mesaform::sdk
