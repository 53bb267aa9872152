#pragma once

#include <exception>

// Ends work whose token was cancelled; it carries no text for the user.
class TaskCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};
