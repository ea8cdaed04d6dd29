#include "notice/notice_text.h"
