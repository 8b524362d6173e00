#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

// Answers one parsed request. Pure: no socket.
class HttpHandler
{
public:
    virtual ~HttpHandler() = default;
    virtual HttpResponse handle(const HttpRequest &request) = 0;
};
