/*
 * Turns what was thrown into text, either shown in a message box or handed back to the caller. The
 * ladder ends in a catch-all, whereas refusal_of() lets types it doesn't list, such as
 * dialog_cancelled, pass through to its caller.
 */
#include "foundation/errors/catch_ladder.h"

#include <exception>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"

namespace quorin {

void report_error(std::string_view text) {
    message_box(std::string("Error occurred: ").append(text), message_kind::error);
}

void report_exception(const exception& error) {
    report_error(error.what());
}

void report_unknown_error() {
    report_error("unknown");
}

std::optional<std::string> refusal_of(const std::function<void()>& reading) {
    try {
        reading();
        return std::nullopt;
    } catch (const exception& error) {
        return error.what();
    } catch (const text_error& error) {
        return error.what();
    } catch (const std::exception& error) {
        return error.what();
    }
}

void report_current_exception() {
    try {
        // Rethrows the exception being handled so the handlers can sort it by type; with none in
        // flight, this ends the program.
        throw;
    } catch (const dialog_cancelled&) {
        // The user knows: it was their own choice.
    } catch (const user_cancelled_process&) {
        // Must come before the handler for exception, its base class, which would report it as an
        // error.
        message_box("Operation stopped.");
    } catch (const exception& error) {
        report_exception(error);
    } catch (const text_error& error) {
        report_error(error.what());
    } catch (const std::exception& error) {
        report_error(error.what());
    } catch (...) {
        report_unknown_error();
    }
}

}  // namespace quorin
