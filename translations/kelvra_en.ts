<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Kelvra</name>
    <message>
        <source>逾期中</source>
        <translation>Overdue</translation>
    </message>
    <message>
        <source>时间不足</source>
        <translation>Short of time</translation>
    </message>
    <message>
        <source>临期</source>
        <translation>Due soon</translation>
    </message>
    <message>
        <source>已完成</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>进行中</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>待开始</source>
        <translation>Not started</translation>
    </message>
    <message>
        <source>'今天' HH:mm</source>
        <translation>'Today' HH:mm</translation>
    </message>
    <message>
        <source>'昨天' HH:mm</source>
        <translation>'Yesterday' HH:mm</translation>
    </message>
    <message>
        <source>M月d日 HH:mm</source>
        <translation>MMM d, HH:mm</translation>
    </message>
    <message>
        <source>yy年M月d日 HH:mm</source>
        <translation>M/d/yy HH:mm</translation>
    </message>
    <message>
        <source>M月d日</source>
        <translation>MMM d</translation>
    </message>
    <message>
        <source>yy年M月d日</source>
        <translation>M/d/yy</translation>
    </message>
    <message>
        <source>请求失败，请稍后重试</source>
        <translation>The request failed. Please try again later.</translation>
    </message>
    <message>
        <source>网络未连接，请检查网络后重试</source>
        <translation>No network connection. Please check your network and try again.</translation>
    </message>
    <message>
        <source>请求超时，操作结果尚未确认，请刷新核对</source>
        <translation>The request timed out and its result is not confirmed. Please refresh to check.</translation>
    </message>
    <message>
        <source>读取超时，请稍后重试</source>
        <translation>Loading timed out. Please try again later.</translation>
    </message>
    <message>
        <source>暂时无法连接服务器，请检查网络后重试</source>
        <translation>Cannot reach the server right now. Please check your network and try again.</translation>
    </message>
    <message>
        <source>安全连接失败，请检查设备时间和网络</source>
        <translation>The secure connection failed. Please check the device time and your network.</translation>
    </message>
    <message>
        <source>连接中断，操作结果尚未确认，请刷新核对</source>
        <translation>The connection was interrupted and the result is not confirmed. Please refresh to check.</translation>
    </message>
    <message>
        <source>连接中断，请检查网络后重试</source>
        <translation>The connection was interrupted. Please check your network and try again.</translation>
    </message>
    <message>
        <source>暂时无法连接服务器，请稍后重试</source>
        <translation>Cannot reach the server right now. Please try again later.</translation>
    </message>
    <message>
        <source>登录失败，请重试</source>
        <translation>Sign-in failed. Please try again.</translation>
    </message>
    <message>
        <source>请先登录</source>
        <translation>Please sign in first.</translation>
    </message>
    <message>
        <source>账号不存在</source>
        <translation>This account does not exist.</translation>
    </message>
    <message>
        <source>合同金额</source>
        <translation>Contract amount</translation>
    </message>
    <message>
        <source>周期条数</source>
        <translation>Videos per cycle</translation>
    </message>
    <message>
        <source>签约类型</source>
        <translation>Contract type</translation>
    </message>
    <message>
        <source>签约时间</source>
        <translation>Signing date</translation>
    </message>
    <message>
        <source>累计收款</source>
        <translation>Total collected</translation>
    </message>
    <message>
        <source>待收款</source>
        <translation>Receivable</translation>
    </message>
    <message>
        <source>联系方式</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>发生金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>计入</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>财务流水</source>
        <translation>Finance ledger</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>任务</source>
        <comment>title of a task</comment>
        <translation>Task</translation>
    </message>
    <message>
        <source>项目</source>
        <comment>title of a field</comment>
        <translation>Project</translation>
    </message>
    <message>
        <source>任务</source>
        <comment>kind of a deleted record</comment>
        <translation>Task</translation>
    </message>
    <message>
        <source>项目</source>
        <comment>kind of a deleted record</comment>
        <translation>Project</translation>
    </message>
    <message>
        <source>发布</source>
        <comment>kind of a deleted record</comment>
        <translation>Publication</translation>
    </message>
    <message>
        <source>任务</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>财务</source>
        <translation>Finance</translation>
    </message>
    <message>
        <source>处理中心</source>
        <translation>Handle centre</translation>
    </message>
    <message>
        <source>我的页</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>组织管理</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>客户中心</source>
        <translation>Customers</translation>
    </message>
    <message>
        <source>发布中心</source>
        <translation>Publish centre</translation>
    </message>
    <message>
        <source>归档</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>已终止</source>
        <translation>Terminated</translation>
    </message>
    <message>
        <source>审核中</source>
        <translation>In review</translation>
    </message>
    <message>
        <source>逾期</source>
        <translation>Overdue</translation>
    </message>
    <message>
        <source>未设置核销量</source>
        <translation>No quota set</translation>
    </message>
    <message>
        <source>已超期</source>
        <translation>Overdue</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>On track</translation>
    </message>
    <message>
        <source>%@%@（%lld条）</source>
        <translation>%@ %@ (%lld)</translation>
    </message>
    <message>
        <source>%@（%lld条）</source>
        <translation>%@ (%lld)</translation>
    </message>
    <message numerus="yes">
        <source>%@，%lld个待办</source>
        <translation>
            <numerusform>%@, %lld to-do</numerusform>
            <numerusform>%@, %lld to-dos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld个待办</source>
        <translation>
            <numerusform>%lld to-do</numerusform>
            <numerusform>%lld to-dos</numerusform>
        </translation>
    </message>
    <message>
        <source>M月</source>
        <translation>MMM</translation>
    </message>
    <message>
        <source>yy年M月</source>
        <translation>MMM yy</translation>
    </message>
    <message>
        <source>上个月</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>下个月</source>
        <translation>Next month</translation>
    </message>
    <message>
        <source>任务负责人</source>
        <translation>Task owner</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>全部日期</source>
        <translation>All dates</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>再点一次看全部今日待办</source>
        <translation>Click again to see all of today's to-dos</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>只看这个项目的今日待办</source>
        <translation>Only this project's to-dos today</translation>
    </message>
    <message>
        <source>完成时间</source>
        <translation>Completion time</translation>
    </message>
    <message>
        <source>完成时间 </source>
        <translation>Completion time </translation>
    </message>
    <message>
        <source>已选 %lld %@</source>
        <translation>%lld %@ selected</translation>
    </message>
    <message>
        <source>已选 %lld 项</source>
        <translation>%lld selected</translation>
    </message>
    <message>
        <source>已选，</source>
        <translation>Selected, </translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>打开任务，</source>
        <translation>Open task, </translation>
    </message>
    <message>
        <source>指派给%@</source>
        <translation>Assign to %@</translation>
    </message>
    <message>
        <source>无网络</source>
        <translation>No network</translation>
    </message>
    <message>
        <source>本月已发 %lld 条</source>
        <translation>%lld published this month</translation>
    </message>
    <message>
        <source>正在同步</source>
        <translation>Syncing</translation>
    </message>
    <message>
        <source>选择年、月、日</source>
        <translation>Choose year, month and day</translation>
    </message>
    <message>
        <source>选择日期</source>
        <translation>Choose a date</translation>
    </message>
    <message>
        <source>选择日期和时间</source>
        <translation>Choose date and time</translation>
    </message>
    <message>
        <source>选择负责人</source>
        <translation>Choose an assignee</translation>
    </message>
    <message>
        <source>搜索任务或项目</source>
        <translation>Search tasks or projects</translation>
    </message>
    <message>
        <source>任务备注</source>
        <translation>Task remarks</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>账号已切换，请重新打开任务</source>
        <translation>The account has changed. Please open the task again.</translation>
    </message>
    <message>
        <source>请指定负责人</source>
        <translation>Please choose a person in charge.</translation>
    </message>
    <message>
        <source>选题完成未确认</source>
        <translation>Topic completion not confirmed</translation>
    </message>
    <message>
        <source>脚本完成未确认</source>
        <translation>Script completion not confirmed</translation>
    </message>
    <message>
        <source>退回结果尚未确认，请刷新核对</source>
        <translation>The return is not confirmed yet. Please refresh and check.</translation>
    </message>
    <message>
        <source>添加未确认</source>
        <translation>Adding not confirmed</translation>
    </message>
    <message>
        <source>终止未确认</source>
        <translation>Termination not confirmed</translation>
    </message>
    <message>
        <source>项目已结束，请重新选择所属项目</source>
        <translation>The project has ended. Please choose another project.</translation>
    </message>
    <message>
        <source>请选择截止时间</source>
        <translation>Please choose a deadline.</translation>
    </message>
    <message>
        <source>刚刚</source>
        <translation>Just now</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Review complete</translation>
    </message>
    <message>
        <source>任务已逾期！</source>
        <translation>Task overdue!</translation>
    </message>
    <message>
        <source>任务即将逾期！</source>
        <translation>Task due soon!</translation>
    </message>
    <message>
        <source>任务被驳回</source>
        <translation>Task returned</translation>
    </message>
    <message>
        <source>请查看任务详情</source>
        <translation>Please check the task details</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>选题</source>
        <translation>Topic</translation>
    </message>
    <message>
        <source>脚本</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>拍摄</source>
        <translation>Shoot</translation>
    </message>
    <message>
        <source>剪辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>发布</source>
        <translation>Publish</translation>
    </message>
    <message>
        <source>读取中</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>On</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>仅工作区管理员可管理项目选项</source>
        <translation>Only workspace administrators can manage project options</translation>
    </message>
    <message>
        <source>仅项目负责人可编辑</source>
        <translation>Only the project lead can edit this</translation>
    </message>
    <message>
        <source>先写下公司名</source>
        <translation>Enter a company name first</translation>
    </message>
    <message>
        <source>先写下昵称或头像</source>
        <translation>Enter a nickname or choose an avatar first</translation>
    </message>
    <message>
        <source>创建没有完成，请再试一次</source>
        <translation>Creation did not complete. Please try again</translation>
    </message>
    <message>
        <source>加入没有完成，请再试一次</source>
        <translation>Joining did not complete. Please try again</translation>
    </message>
    <message>
        <source>原邮箱验证码错误</source>
        <translation>The code for your current e-mail is wrong</translation>
    </message>
    <message>
        <source>发布记录没写下</source>
        <translation>The publish record was not saved</translation>
    </message>
    <message>
        <source>客户没写下</source>
        <translation>The customer was not saved</translation>
    </message>
    <message>
        <source>已被禁止登录</source>
        <translation>Sign-in not allowed</translation>
    </message>
    <message>
        <source>权限没写下</source>
        <translation>The permissions were not saved</translation>
    </message>
    <message>
        <source>正在处理，请稍候</source>
        <translation>Working on it, please wait</translation>
    </message>
    <message>
        <source>没写下</source>
        <translation>Not saved</translation>
    </message>
    <message>
        <source>没写下，请再试一次</source>
        <translation>Not saved. Please try again</translation>
    </message>
    <message>
        <source>注册失败，请重试</source>
        <translation>Registration failed. Please try again</translation>
    </message>
    <message>
        <source>组织没有列出来，请再试一次</source>
        <translation>The organisations could not be listed. Please try again</translation>
    </message>
    <message>
        <source>请先勾选同意用户协议和隐私政策</source>
        <translation>Please tick the box to accept the User Agreement and Privacy Policy first</translation>
    </message>
    <message>
        <source>这个部门还不能登录</source>
        <translation>This department cannot sign in yet</translation>
    </message>
    <message>
        <source>项目已更新，请刷新后重试</source>
        <translation>The project has changed. Refresh and try again</translation>
    </message>
    <message>
        <source>项目没写下</source>
        <translation>The project was not saved.</translation>
    </message>
    <message>
        <source>验证码发送失败，请重试</source>
        <translation>The code could not be sent. Please try again</translation>
    </message>
    <message>
        <source>%lld条待%@</source>
        <translation>%lld pending: %@</translation>
    </message>
    <message numerus="yes">
        <source>%@已逾期%lld天</source>
        <translation>
            <numerusform>%@ is %lld day overdue</numerusform>
            <numerusform>%@ is %lld days overdue</numerusform>
        </translation>
    </message>
    <message>
        <source>%@已逾期</source>
        <translation>%@ is overdue</translation>
    </message>
    <message>
        <source>%@即将截止</source>
        <translation>%@ is due soon</translation>
    </message>
    <message>
        <source>%@审核已完成</source>
        <translation>Review of %@ is complete</translation>
    </message>
    <message>
        <source>%lld分钟前</source>
        <translation>%lld min ago</translation>
    </message>
    <message>
        <source>%lld小时前</source>
        <translation>%lld h ago</translation>
    </message>
    <message>
        <source>%lld天前</source>
        <translation>%lld d ago</translation>
    </message>
    <message>
        <source>%lld个月前</source>
        <translation>%lld mo ago</translation>
    </message>
    <message>
        <source>%lld年前</source>
        <translation>%lld yr ago</translation>
    </message>
    <message>
        <source>星梭</source>
        <translation>Kelvra</translation>
    </message>
    <message>
        <source>桌面没有运行通知服务，星梭暂时无法显示通知</source>
        <translation>No notification service is running on this desktop, so Kelvra cannot show notifications right now.</translation>
    </message>
    <message>
        <source>暂时无法开启通知，请稍后重试</source>
        <translation>Notifications cannot be turned on right now. Please try again later.</translation>
    </message>
    <message>
        <source>%1条 今日待办</source>
        <translation>%1 due today</translation>
    </message>
    <message>
        <source>%1条 逾期</source>
        <translation>%1 overdue</translation>
    </message>
    <message>
        <source>%1条进行中</source>
        <translation>%1 in progress</translation>
    </message>
    <message>
        <source>下午好</source>
        <translation>Good afternoon</translation>
    </message>
    <message>
        <source>中午好</source>
        <translation>Good day</translation>
    </message>
    <message numerus="yes">
        <source>今天 %1，你一共有 %2 条任务。</source>
        <translation>
            <numerusform>Today is %1. You have %2 task.</numerusform>
            <numerusform>Today is %1. You have %2 tasks.</numerusform>
        </translation>
    </message>
    <message>
        <source>今日</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>今日待办</source>
        <translation>Due today</translation>
    </message>
    <message>
        <source>任务已删除或你已无权查看，请在任务中心确认</source>
        <translation>The task was deleted or you may no longer see it. Please check in the task centre.</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>处理中心，有待处理</source>
        <translation>Inbox, items waiting</translation>
    </message>
    <message>
        <source>当前账号没有页面阅读权限</source>
        <translation>This account may not read any page</translation>
    </message>
    <message>
        <source>我的</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>我的项目</source>
        <translation>My projects</translation>
    </message>
    <message>
        <source>拉片</source>
        <translation>Film studies</translation>
    </message>
    <message>
        <source>搜索任务</source>
        <translation>Search tasks</translation>
    </message>
    <message>
        <source>新建任务</source>
        <translation>New task</translation>
    </message>
    <message>
        <source>新建项目</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>无法打开任务</source>
        <translation>Cannot open the task</translation>
    </message>
    <message>
        <source>早上好</source>
        <translation>Good morning</translation>
    </message>
    <message>
        <source>晚上好</source>
        <translation>Good evening</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>未登录</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <source>欢迎使用！</source>
        <translation>Welcome!</translation>
    </message>
    <message>
        <source>清除搜索</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>请先关闭当前任务，再打开通知中的任务</source>
        <translation>Close the open task first, then open the task from the notification.</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>退出登录</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>%lld</source>
        <translation>%lld</translation>
    </message>
    <message>
        <source>个</source>
        <translation>items</translation>
    </message>
    <message>
        <source>笔</source>
        <translation>entries</translation>
    </message>
    <message>
        <source>位</source>
        <translation>people</translation>
    </message>
    <message>
        <source>条</source>
        <translation>items</translation>
    </message>
    <message numerus="yes">
        <source>%1 个待办 · 本月已发 %2 条</source>
        <translation>
            <numerusform>%1 to-do · %2 published this month</numerusform>
            <numerusform>%1 to-dos · %2 published this month</numerusform>
        </translation>
    </message>
    <message>
        <source>%1%2（%3条）</source>
        <translation>%1 %2 (%3)</translation>
    </message>
    <message>
        <source>%1（%2条）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>下一条 %1</source>
        <translation>Next: %1</translation>
    </message>
    <message numerus="yes">
        <source>已过 %1 天</source>
        <translation>
            <numerusform>%1 day elapsed</numerusform>
            <numerusform>%1 days elapsed</numerusform>
        </translation>
    </message>
    <message>
        <source>交片未确认</source>
        <translation>Delivery not confirmed.</translation>
    </message>
    <message>
        <source>任务分页读取不完整，请重新刷新</source>
        <translation>Tasks were loaded incompletely. Please refresh again.</translation>
    </message>
    <message>
        <source>删除未完成，请刷新后重试</source>
        <translation>Deletion did not complete. Please refresh and try again.</translation>
    </message>
    <message>
        <source>发布未确认</source>
        <translation>Publishing not confirmed.</translation>
    </message>
    <message>
        <source>审核没有写上</source>
        <translation>The review was not saved.</translation>
    </message>
    <message>
        <source>恢复未确认</source>
        <translation>Restore not confirmed.</translation>
    </message>
    <message>
        <source>手机号或密码错误</source>
        <translation>Wrong phone number or password.</translation>
    </message>
    <message>
        <source>找不到这条任务</source>
        <translation>This task cannot be found.</translation>
    </message>
    <message>
        <source>拉片响应不完整，请重试</source>
        <translation>The film study answer was incomplete. Please try again.</translation>
    </message>
    <message>
        <source>拍摄完成未确认</source>
        <translation>Shoot completion not confirmed.</translation>
    </message>
    <message>
        <source>服务器尚未启用删除恢复，请更新服务后再试</source>
        <translation>The server has not enabled delete and restore yet. Please update the service and try again.</translation>
    </message>
    <message>
        <source>服务器尚未启用归属功能，请稍后重试</source>
        <translation>The server has not enabled attribution yet. Please try again later.</translation>
    </message>
    <message>
        <source>未能读取数据，因为它的格式不正确。</source>
        <translation>The data could not be read because it is not in the correct format.</translation>
    </message>
    <message>
        <source>未能读取数据，因为数据缺失。</source>
        <translation>The data could not be read because it is missing.</translation>
    </message>
    <message>
        <source>没写下公司名</source>
        <translation>The company name was not saved.</translation>
    </message>
    <message>
        <source>注销未完成，请重试</source>
        <translation>Account deletion did not complete. Please try again.</translation>
    </message>
    <message>
        <source>派单未确认</source>
        <translation>Dispatch not confirmed.</translation>
    </message>
    <message>
        <source>组织码没换出来</source>
        <translation>A new organisation code was not issued.</translation>
    </message>
    <message>
        <source>记录编号无效，请刷新后重试</source>
        <translation>Invalid record number. Please refresh and try again.</translation>
    </message>
    <message>
        <source>请重新登录</source>
        <translation>Please sign in again.</translation>
    </message>
    <message>
        <source>读不到公司</source>
        <translation>The company could not be read.</translation>
    </message>
    <message>
        <source>账号查询失败，请重试</source>
        <translation>Account lookup failed. Please try again.</translation>
    </message>
    <message>
        <source>部门没写下</source>
        <translation>The department was not saved.</translation>
    </message>
    <message>
        <source>部门没建上</source>
        <translation>The department was not created.</translation>
    </message>
    <message>
        <source>项目选项响应不完整，请刷新</source>
        <translation>The project options answer was incomplete. Please refresh.</translation>
    </message>
    <message>
        <source>待启动</source>
        <translation>Awaiting start</translation>
    </message>
    <message>
        <source>合作中</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>已结束</source>
        <translation>Ended</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>Ended</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>人事</source>
        <translation>Staff</translation>
    </message>
    <message>
        <source>任务状态</source>
        <translation>Task status</translation>
    </message>
    <message>
        <source>修改了%1</source>
        <translation>Changed %1</translation>
    </message>
    <message>
        <source>修改了%1等%2项</source>
        <translation>Changed %1 and more, %2 in all</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>创建了任务</source>
        <translation>Created the task</translation>
    </message>
    <message>
        <source>发布链接</source>
        <translation>Publish link</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>安排了任务</source>
        <translation>Assigned the task</translation>
    </message>
    <message>
        <source>完成发布</source>
        <translation>Published</translation>
    </message>
    <message>
        <source>完成拍摄</source>
        <translation>Finished shooting</translation>
    </message>
    <message>
        <source>完成标记</source>
        <translation>Completion mark</translation>
    </message>
    <message>
        <source>完成状态</source>
        <translation>Completion status</translation>
    </message>
    <message>
        <source>完成脚本</source>
        <translation>Finished the script</translation>
    </message>
    <message>
        <source>完成选题</source>
        <translation>Finished the topic</translation>
    </message>
    <message>
        <source>审核状态</source>
        <translation>Review status</translation>
    </message>
    <message>
        <source>审核通过</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>客户</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>封面</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>工序</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>已发布</source>
        <translation>Published</translation>
    </message>
    <message>
        <source>恢复了任务</source>
        <translation>Restored the task</translation>
    </message>
    <message>
        <source>成员</source>
        <translation>Member</translation>
    </message>
    <message>
        <source>截止时间</source>
        <translation>Deadline</translation>
    </message>
    <message>
        <source>提交了剪辑</source>
        <translation>Submitted the edit</translation>
    </message>
    <message>
        <source>收款</source>
        <translation>Payment</translation>
    </message>
    <message>
        <source>文案</source>
        <translation>Caption</translation>
    </message>
    <message>
        <source>更新了任务</source>
        <translation>Updated the task</translation>
    </message>
    <message>
        <source>更新了审核状态</source>
        <translation>Updated the review status</translation>
    </message>
    <message>
        <source>终止了任务</source>
        <translation>Terminated the task</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>负责人</source>
        <translation>Assignee</translation>
    </message>
    <message>
        <source>返工意见</source>
        <translation>Rework notes</translation>
    </message>
    <message>
        <source>驳回修改</source>
        <translation>Returned for changes</translation>
    </message>
    <message>
        <source>截止时间未能移除，请重试</source>
        <translation>The deadline could not be removed. Please try again.</translation>
    </message>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>《用户协议》</source>
        <translation>Terms of Use</translation>
    </message>
    <message>
        <source>《隐私政策》</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>上传头像</source>
        <translation>Upload avatar</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>人机验证已失效，请重新验证</source>
        <translation>Verification expired. Please verify again.</translation>
    </message>
    <message>
        <source>创建组织</source>
        <translation>Create organisation</translation>
    </message>
    <message>
        <source>加入</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>加入 %1</source>
        <translation>Join %1</translation>
    </message>
    <message>
        <source>加入组织</source>
        <translation>Join organisation</translation>
    </message>
    <message>
        <source>协议暂时无法加载，请检查网络后重试</source>
        <translation>The document could not be loaded. Check your network and try again.</translation>
    </message>
    <message>
        <source>原手机号</source>
        <translation>Current number</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>发送验证码</source>
        <translation>Send verification code</translation>
    </message>
    <message>
        <source>取消 %1</source>
        <translation>Cancel %1</translation>
    </message>
    <message>
        <source>同意并继续</source>
        <translation>Agree and continue</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>处理中</source>
        <translation>Working…</translation>
    </message>
    <message>
        <source>多个账号，一个工作台</source>
        <translation>Many accounts, one workspace</translation>
    </message>
    <message>
        <source>多账号运营，进度一眼看清</source>
        <translation>Run many accounts and see progress at a glance</translation>
    </message>
    <message>
        <source>头像</source>
        <translation>Avatar</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>忘记密码</source>
        <translation>Forgot password</translation>
    </message>
    <message>
        <source>我已阅读并同意用户协议和隐私政策</source>
        <translation>I have read and agree to the Terms of Use and the Privacy Policy</translation>
    </message>
    <message>
        <source>手机号</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>手机号已绑定</source>
        <translation>Phone number linked</translation>
    </message>
    <message>
        <source>手机号登录</source>
        <translation>Sign in with phone</translation>
    </message>
    <message>
        <source>新手机号</source>
        <translation>New number</translation>
    </message>
    <message>
        <source>更换头像</source>
        <translation>Change avatar</translation>
    </message>
    <message>
        <source>每条内容卡在哪，一眼看清</source>
        <translation>See where every piece of content is stuck</translation>
    </message>
    <message>
        <source>注册与协议确认</source>
        <translation>Registration and agreements</translation>
    </message>
    <message>
        <source>派单、审核、发布，全程可追踪</source>
        <translation>Dispatch, review, publish: track every step</translation>
    </message>
    <message>
        <source>清除%1</source>
        <translation>Clear %1</translation>
    </message>
    <message>
        <source>清除头像</source>
        <translation>Remove avatar</translation>
    </message>
    <message>
        <source>用户协议</source>
        <translation>Terms of Use</translation>
    </message>
    <message>
        <source>短视频管理工具</source>
        <translation>Short-video management tool</translation>
    </message>
    <message>
        <source>确认更改</source>
        <translation>Confirm change</translation>
    </message>
    <message>
        <source>组织名</source>
        <translation>Org. name</translation>
    </message>
    <message>
        <source>组织码</source>
        <translation>Join code</translation>
    </message>
    <message>
        <source>绑定手机号</source>
        <translation>Link phone number</translation>
    </message>
    <message>
        <source>设置6到128位密码</source>
        <translation>6 to 128 characters</translation>
    </message>
    <message>
        <source>设置你的密码</source>
        <translation>Set your password</translation>
    </message>
    <message>
        <source>请联系Boss获取登录权限</source>
        <translation>Ask your boss for sign-in access</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Enter password</translation>
    </message>
    <message>
        <source>请输入手机号</source>
        <translation>Enter phone number</translation>
    </message>
    <message>
        <source>请输入邮箱</source>
        <translation>Enter e-mail</translation>
    </message>
    <message>
        <source>谁在做、做到哪，一眼看清</source>
        <translation>Who is on it and how far: at a glance</translation>
    </message>
    <message>
        <source>输入验证码</source>
        <translation>Enter code</translation>
    </message>
    <message>
        <source>返回填写邮箱</source>
        <translation>Back to e-mail</translation>
    </message>
    <message>
        <source>返回登录选项</source>
        <translation>Back to sign-in options</translation>
    </message>
    <message>
        <source>返回验证原手机号</source>
        <translation>Back to verifying the current number</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>选择头像</source>
        <translation>Choose avatar</translation>
    </message>
    <message>
        <source>选题到发布，进度看得见</source>
        <translation>From topic to publishing, progress in sight</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>邮箱登录</source>
        <translation>Sign in with e-mail</translation>
    </message>
    <message>
        <source>重复</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>重复密码</source>
        <translation>Repeat password</translation>
    </message>
    <message>
        <source>重新加载</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>隐私政策</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>验证加载失败，请检查网络</source>
        <translation>Verification could not load. Check your network.</translation>
    </message>
    <message>
        <source>验证并绑定</source>
        <translation>Verify and link</translation>
    </message>
    <message>
        <source>验证码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>验证码已发送</source>
        <translation>Code sent</translation>
    </message>
    <message>
        <source>组织交接资料不完整，请刷新重试</source>
        <translation>The organisation handover details are incomplete. Please refresh and try again</translation>
    </message>
    <message>
        <source>无法读取组织交接要求，请刷新重试</source>
        <translation>Could not read the organisation handover requirements. Please refresh and try again</translation>
    </message>
    <message>
        <source>请重新核对组织处理方式后再注销</source>
        <translation>Please review how each organisation is handled before deleting your account</translation>
    </message>
    <message>
        <source>组织</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>请联网后重试</source>
        <translation>Please connect to the internet and try again</translation>
    </message>
    <message>
        <source>任务没有刷新成功</source>
        <translation>Tasks could not be refreshed</translation>
    </message>
    <message>
        <source>服务地址无效：只接受 https 地址或本机地址</source>
        <translation>Invalid service address: only https addresses or addresses of this machine are accepted</translation>
    </message>
    <message>
        <source>Kelvra：短视频制作协作客户端</source>
        <translation>Kelvra: the collaboration client for short-video production</translation>
    </message>
    <message>
        <source>命令行参数无效：%1</source>
        <translation>Invalid command line: %1</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>显示帮助后退出</source>
        <translation>Show this help and exit</translation>
    </message>
    <message>
        <source>显示版本后退出</source>
        <translation>Show the version and exit</translation>
    </message>
    <message>
        <source>未知选项：%1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>该账号尚未注册。完成手机号验证后，将为您创建星梭账号；请先阅读并同意以下协议。</source>
        <translation>This account is not registered yet. Once your phone number is verified, a Kelvra account will be created for you; please read and agree to the following agreements first.</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>复制链接地址</source>
        <translation>Copy Link Address</translation>
    </message>
    <message>
        <source>好</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source> 条</source>
        <translation> items</translation>
    </message>
    <message numerus="yes">
        <source>%@，%lld条</source>
        <translation>
            <numerusform>%@, %lld item</numerusform>
            <numerusform>%@, %lld items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 条</source>
        <translation>
            <numerusform>%lld item</numerusform>
            <numerusform>%lld items</numerusform>
        </translation>
    </message>
    <message>
        <source>dddd，M月d日</source>
        <translation>dddd, MMM d</translation>
    </message>
    <message>
        <source>不同人</source>
        <translation>Different people</translation>
    </message>
    <message>
        <source>不同时间</source>
        <translation>Different times</translation>
    </message>
    <message>
        <source>任务中心</source>
        <translation>Task Center</translation>
    </message>
    <message>
        <source>任务类型</source>
        <translation>Task type</translation>
    </message>
    <message>
        <source>任务负责人 </source>
        <translation>Task owner </translation>
    </message>
    <message>
        <source>先选一个项目</source>
        <translation>Choose a project first</translation>
    </message>
    <message>
        <source>先选任务类型</source>
        <translation>Choose a task type first</translation>
    </message>
    <message>
        <source>先选本任务负责人</source>
        <translation>Choose who is responsible first</translation>
    </message>
    <message>
        <source>全部任务</source>
        <translation>All tasks</translation>
    </message>
    <message>
        <source>关闭新建任务</source>
        <translation>Close new task</translation>
    </message>
    <message>
        <source>同一人</source>
        <translation>Same person</translation>
    </message>
    <message>
        <source>同一时间</source>
        <translation>Same time</translation>
    </message>
    <message>
        <source>子任务内容</source>
        <translation>Subtask</translation>
    </message>
    <message>
        <source>已选，%@</source>
        <translation>Selected, %@</translation>
    </message>
    <message>
        <source>录入选题</source>
        <translation>Add a topic</translation>
    </message>
    <message>
        <source>我的任务</source>
        <translation>My tasks</translation>
    </message>
    <message>
        <source>截止时间 </source>
        <translation>Deadline </translation>
    </message>
    <message>
        <source>所属项目</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>按项目筛选任务</source>
        <translation>Filter tasks by project</translation>
    </message>
    <message>
        <source>未定时</source>
        <translation>No time set</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>粘贴链接</source>
        <translation>Paste a link</translation>
    </message>
    <message>
        <source>脚本链接</source>
        <translation>Script link</translation>
    </message>
    <message>
        <source>设置时间</source>
        <translation>Set a time</translation>
    </message>
    <message>
        <source>请先填写%@</source>
        <translation>Fill in the %@ first</translation>
    </message>
    <message>
        <source>请先挂脚本链接</source>
        <translation>Attach the script link first</translation>
    </message>
    <message>
        <source>请粘贴链接</source>
        <translation>Paste a link</translation>
    </message>
    <message>
        <source>负责人 </source>
        <translation>Owner </translation>
    </message>
    <message>
        <source>选择所属项目</source>
        <translation>Choose the project</translation>
    </message>
    <message>
        <source>选择所属项目，当前</source>
        <translation>Choose the project, now </translation>
    </message>
    <message>
        <source>选择项目</source>
        <translation>Choose a project</translation>
    </message>
    <message>
        <source>逐条设置</source>
        <translation>One by one</translation>
    </message>
    <message>
        <source>项目任务数量</source>
        <translation>Tasks per project</translation>
    </message>
    <message>
        <source>项目已结束或不可选，请重新选择所属项目</source>
        <translation>The project has ended or cannot be chosen; choose the project again</translation>
    </message>
    <message>
        <source>%1派单%2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>%1，%2，%3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>下一站</source>
        <translation>Next station</translation>
    </message>
    <message>
        <source>任务已变化，请关闭后重新查看</source>
        <translation>The task has changed. Close and open it again.</translation>
    </message>
    <message>
        <source>任务或权限已变化，请关闭后重新查看</source>
        <translation>The task or your permissions have changed. Close and open it again.</translation>
    </message>
    <message>
        <source>任务负责人无</source>
        <translation>Task owner: none</translation>
    </message>
    <message>
        <source>关闭下一站</source>
        <translation>Close next station</translation>
    </message>
    <message>
        <source>关闭审核</source>
        <translation>Close review</translation>
    </message>
    <message>
        <source>发布文案</source>
        <translation>Caption</translation>
    </message>
    <message>
        <source>填写原因（最多%1字）</source>
        <translation>Enter a reason (up to %1 characters)</translation>
    </message>
    <message>
        <source>待处理</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>待审批</source>
        <translation>To approve</translation>
    </message>
    <message>
        <source>待审核</source>
        <translation>Awaiting review</translation>
    </message>
    <message>
        <source>打开任务</source>
        <translation>Open task</translation>
    </message>
    <message>
        <source>打开脚本</source>
        <translation>Open script</translation>
    </message>
    <message>
        <source>找不到任务，请关闭后重新查看</source>
        <translation>Task not found. Close and open it again.</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>派单</source>
        <translation>Dispatch</translation>
    </message>
    <message>
        <source>派单没有写上</source>
        <translation>The dispatch was not saved</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>终止中…</source>
        <translation>Terminating…</translation>
    </message>
    <message>
        <source>终止任务</source>
        <translation>Terminate task</translation>
    </message>
    <message>
        <source>终止原因</source>
        <translation>Termination reason</translation>
    </message>
    <message>
        <source>计划发布时间</source>
        <translation>Planned publish time</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>请填写发布文案后再派单</source>
        <translation>Enter the caption before dispatching</translation>
    </message>
    <message>
        <source>请填写终止原因，最多40字</source>
        <translation>Enter a termination reason, up to 40 characters</translation>
    </message>
    <message>
        <source>请填写退回修改的原因（最多2000字）</source>
        <translation>Enter the reason for returning (up to 2000 characters)</translation>
    </message>
    <message>
        <source>退回中…</source>
        <translation>Returning…</translation>
    </message>
    <message>
        <source>部分任务已终止，请继续终止剩余任务或关闭后重新查看</source>
        <translation>Some tasks were terminated. Terminate the rest, or close and open again.</translation>
    </message>
    <message>
        <source>项目负责人</source>
        <translation>Project producer</translation>
    </message>
    <message>
        <source>驳回原因</source>
        <translation>Reason for return</translation>
    </message>
    <message>
        <source>关闭任务详情</source>
        <translation>Close task details</translation>
    </message>
    <message>
        <source>内容尚未保存</source>
        <translation>Changes not saved</translation>
    </message>
    <message>
        <source>去上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>回到任务中心，仍停在当前节点</source>
        <translation>Back to the task centre, at the same stage</translation>
    </message>
    <message>
        <source>填写发布文案</source>
        <translation>Write the caption</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>审核返工意见</source>
        <translation>Review feedback</translation>
    </message>
    <message>
        <source>恢复任务</source>
        <translation>Restore task</translation>
    </message>
    <message>
        <source>恢复这条任务？</source>
        <translation>Restore this task?</translation>
    </message>
    <message>
        <source>找不到关联项目</source>
        <translation>No linked project found</translation>
    </message>
    <message>
        <source>操作历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>放弃修改</source>
        <translation>Discard changes</translation>
    </message>
    <message>
        <source>查看操作历史</source>
        <translation>View history</translation>
    </message>
    <message>
        <source>正在恢复</source>
        <translation>Restoring</translation>
    </message>
    <message>
        <source>没有恢复到现行任务</source>
        <translation>The task was not restored</translation>
    </message>
    <message>
        <source>没有添加任务的权限</source>
        <translation>No permission to add tasks</translation>
    </message>
    <message>
        <source>点击确认或提交可保存修改</source>
        <translation>Press Confirm or Submit to save your changes</translation>
    </message>
    <message>
        <source>终止失败，理由已保留，请重试</source>
        <translation>Termination failed; your reason is kept, please try again</translation>
    </message>
    <message>
        <source>继续编辑</source>
        <translation>Keep editing</translation>
    </message>
    <message>
        <source>过滤链接</source>
        <translation>Filter link</translation>
    </message>
    <message>
        <source>这条还不能添加</source>
        <translation>This one cannot be added yet</translation>
    </message>
    <message>
        <source>选择子任务负责人</source>
        <translation>Choose the subtask's assignee</translation>
    </message>
    <message>
        <source>第 %lld 条链接</source>
        <translation>Link %lld</translation>
    </message>
    <message>
        <source>修改尚未保存，请重试</source>
        <translation>Changes not saved yet. Please try again</translation>
    </message>
    <message>
        <source>发布一次只能一条</source>
        <translation>Only one item can be published at a time</translation>
    </message>
    <message>
        <source>未识别到有效发布链接</source>
        <translation>No valid publication link found</translation>
    </message>
    <message>
        <source>请先填写选题</source>
        <translation>Please fill in the topic first</translation>
    </message>
    <message>
        <source>请先完成子任务</source>
        <translation>Please finish the subtasks first</translation>
    </message>
    <message>
        <source>请先完成脚本</source>
        <translation>Please finish the script first</translation>
    </message>
    <message>
        <source>请先完成要交的条</source>
        <translation>Please finish the items to hand in first</translation>
    </message>
    <message>
        <source>请先完成要发的条</source>
        <translation>Please finish the item to publish first</translation>
    </message>
    <message>
        <source>请先完成要拍的条</source>
        <translation>Please finish the items to shoot first</translation>
    </message>
    <message>
        <source>请先完成选题</source>
        <translation>Please finish the topics first</translation>
    </message>
    <message>
        <source>请先选择任务负责人和时间</source>
        <translation>Please choose the assignee and time first</translation>
    </message>
    <message>
        <source>请填写发布链接</source>
        <translation>Please enter the publication link</translation>
    </message>
    <message>
        <source>请登录后保存任务</source>
        <translation>Please sign in to save the task</translation>
    </message>
    <message>
        <source>请粘贴有效的脚本链接</source>
        <translation>Please paste a valid script link</translation>
    </message>
    <message>
        <source>请选择拍摄时间</source>
        <translation>Please choose the shoot time</translation>
    </message>
    <message>
        <source>发布失败，请重试</source>
        <translation>Publishing failed. Please try again</translation>
    </message>
    <message>
        <source>子任务尚未保存，请重试</source>
        <translation>The subtask is not saved yet. Please try again</translation>
    </message>
    <message>
        <source>拍摄没有完成</source>
        <translation>The shoot was not completed</translation>
    </message>
    <message>
        <source>提交审核没有写上</source>
        <translation>The review submission was not recorded</translation>
    </message>
    <message>
        <source>没有发布权限</source>
        <translation>No permission to publish</translation>
    </message>
    <message>
        <source>脚本没有完成</source>
        <translation>The script was not completed</translation>
    </message>
    <message>
        <source>选题没有完成</source>
        <translation>The topic was not completed</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>请先确认任务修改</source>
        <translation>Please confirm the task changes first</translation>
    </message>
    <message>
        <source>请先确认或放弃修改后再终止任务</source>
        <translation>Please confirm or discard the changes before ending the task</translation>
    </message>
    <message>
        <source>粘贴已经发布的内容链接，保存后会完成这条任务。</source>
        <translation>Paste the link of the published content; saving completes this task.</translation>
    </message>
    <message>
        <source>记录发布</source>
        <translation>Record publication</translation>
    </message>
    <message>
        <source>请填写有效的发布链接</source>
        <translation>Please enter a valid publication link</translation>
    </message>
    <message>
        <source>截止</source>
        <translation> due</translation>
    </message>
    <message>
        <source>截止 </source>
        <translation> due </translation>
    </message>
    <message>
        <source>时间 </source>
        <translation> time </translation>
    </message>
    <message>
        <source>点按可修改本站截止时间</source>
        <translation>Click to change this station's deadline</translation>
    </message>
    <message>
        <source>选择任务负责人</source>
        <translation>Choose the task assignee</translation>
    </message>
    <message>
        <source>项目负责人 </source>
        <translation>Project lead </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个已结束项目</source>
        <translation>
            <numerusform>%lld ended project</numerusform>
            <numerusform>%lld ended projects</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个</source>
        <translation>
            <numerusform>%lld cycle</numerusform>
            <numerusform>%lld cycles</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个账号</source>
        <translation>
            <numerusform>%lld account</numerusform>
            <numerusform>%lld accounts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 月</source>
        <translation>
            <numerusform>%lld month</numerusform>
            <numerusform>%lld months</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld天</source>
        <translation>
            <numerusform>%lld day</numerusform>
            <numerusform>%lld days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 天</source>
        <translation>
            <numerusform>%lld day</numerusform>
            <numerusform>%lld days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 期</source>
        <translation>
            <numerusform>%lld period</numerusform>
            <numerusform>%lld periods</numerusform>
        </translation>
    </message>
    <message>
        <source>%lld月</source>
        <translation>%lld mo</translation>
    </message>
    <message numerus="yes">
        <source>%lld位成员</source>
        <translation>
            <numerusform>%lld member</numerusform>
            <numerusform>%lld members</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld条</source>
        <translation>
            <numerusform>%lld item</numerusform>
            <numerusform>%lld items</numerusform>
        </translation>
    </message>
    <message>
        <source>关闭归档项目</source>
        <translation>Close archived projects</translation>
    </message>
    <message>
        <source>关闭项目详情</source>
        <translation>Close project details</translation>
    </message>
    <message>
        <source>删除后不能恢复。任务、收款和已发布仍留着。</source>
        <translation>This cannot be undone. Tasks, receipts and published videos stay.</translation>
    </message>
    <message numerus="yes">
        <source>删除这 %lld 个项目？</source>
        <translation>
            <numerusform>Delete %lld project?</numerusform>
            <numerusform>Delete these %lld projects?</numerusform>
        </translation>
    </message>
    <message>
        <source>删除这个归档项目？</source>
        <translation>Delete this archived project?</translation>
    </message>
    <message>
        <source>删除这个项目？</source>
        <translation>Delete this project?</translation>
    </message>
    <message>
        <source>删除项目</source>
        <translation>Delete Project</translation>
    </message>
    <message>
        <source>取消赠送</source>
        <translation>Unmark as gift</translation>
    </message>
    <message>
        <source>合作时长</source>
        <translation>Cooperation length</translation>
    </message>
    <message>
        <source>回款情况</source>
        <translation>Collections</translation>
    </message>
    <message>
        <source>完成周期数</source>
        <translation>Cycles done</translation>
    </message>
    <message>
        <source>已发布视频</source>
        <translation>Published videos</translation>
    </message>
    <message numerus="yes">
        <source>已完成 %lld 个周期</source>
        <translation>
            <numerusform>%lld cycle done</numerusform>
            <numerusform>%lld cycles done</numerusform>
        </translation>
    </message>
    <message>
        <source>已收</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>已核销期数</source>
        <translation>Settled periods</translation>
    </message>
    <message>
        <source>归档项目</source>
        <translation>Archived Projects</translation>
    </message>
    <message>
        <source>当前周期</source>
        <translation>Current cycle</translation>
    </message>
    <message>
        <source>当前周期进度</source>
        <translation>Cycle progress</translation>
    </message>
    <message>
        <source>当前进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>总时间</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>总条数</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>恢复合作</source>
        <translation>Resume Cooperation</translation>
    </message>
    <message>
        <source>操作结果尚未确认，请刷新核对</source>
        <translation>The result is not confirmed yet; refresh to check</translation>
    </message>
    <message>
        <source>月</source>
        <translation>months</translation>
    </message>
    <message>
        <source>未设置发布目标</source>
        <translation>No publication target</translation>
    </message>
    <message>
        <source>本周期已过</source>
        <translation>Cycle elapsed</translation>
    </message>
    <message>
        <source>本月已发</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>标记赠送</source>
        <translation>Mark as gift</translation>
    </message>
    <message>
        <source>正在删除</source>
        <translation>Deleting</translation>
    </message>
    <message>
        <source>目标条数</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>第%lld条</source>
        <translation>No. %lld</translation>
    </message>
    <message>
        <source>签约条数</source>
        <translation>Contracted videos</translation>
    </message>
    <message>
        <source>编辑项目</source>
        <translation>Edit Project</translation>
    </message>
    <message>
        <source>自运营</source>
        <translation>Self-operated</translation>
    </message>
    <message>
        <source>赠送</source>
        <translation>Gift</translation>
    </message>
    <message>
        <source>距离上条发布</source>
        <translation>Since last publication</translation>
    </message>
    <message>
        <source>返回项目</source>
        <translation>Back to Projects</translation>
    </message>
    <message>
        <source>项目中心</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>项目信息</source>
        <translation>Project Information</translation>
    </message>
    <message>
        <source>项目归档</source>
        <translation>Project Archive</translation>
    </message>
    <message>
        <source>项目总览</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>预警中</source>
        <translation>At risk</translation>
    </message>
    <message>
        <source>yyyy年M月d日</source>
        <translation>MMM d, yyyy</translation>
    </message>
    <message>
        <source>保存中…</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>修改名称</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>先写下账号名</source>
        <translation>Enter the account name first</translation>
    </message>
    <message>
        <source>先选项目负责人</source>
        <translation>Choose the producer first</translation>
    </message>
    <message>
        <source>关闭管理</source>
        <translation>Close Manage </translation>
    </message>
    <message>
        <source>合作总时间</source>
        <translation>Cooperation period</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>展开删除</source>
        <translation>Show Delete for </translation>
    </message>
    <message>
        <source>必填</source>
        <translation>Required</translation>
    </message>
    <message>
        <source>按首条至末条已发布视频计算</source>
        <translation>From the first to the last published video</translation>
    </message>
    <message>
        <source>暂无选项</source>
        <translation>No options</translation>
    </message>
    <message>
        <source>确认删除</source>
        <translation>Confirm Delete </translation>
    </message>
    <message>
        <source>管理</source>
        <translation>Manage </translation>
    </message>
    <message>
        <source>管理选项…</source>
        <translation>Manage Options…</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom </translation>
    </message>
    <message>
        <source>自定义…</source>
        <translation>Custom…</translation>
    </message>
    <message>
        <source>请填写合同金额</source>
        <translation>Enter the contract amount</translation>
    </message>
    <message>
        <source>请填写周期条数</source>
        <translation>Enter the videos per cycle</translation>
    </message>
    <message>
        <source>请填写有效的目标条数</source>
        <translation>Enter a valid target</translation>
    </message>
    <message>
        <source>请输入</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>账号名</source>
        <translation>Account name</translation>
    </message>
    <message>
        <source>运营方式</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>项目分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>项目状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>上下连续滑看近一月到下一月，可随时停。点一天看当天，再点同一天取消，再点另一天连选区间</source>
        <translation>Scroll up and down through last month to next month and stop anywhere. Click a day to see it, click it again to clear, click another day to select a range</translation>
    </message>
    <message>
        <source>服务地址：https 地址，或本机服务的 http 地址；优先于环境变量 KELVRA_SERVICE_URL 与构建设置</source>
        <translation>Service address: an https address, or the http address of a local service; takes precedence over the KELVRA_SERVICE_URL environment variable and the build setting</translation>
    </message>
    <message>
        <source>显示窗口</source>
        <translation>Show Window</translation>
    </message>
    <message>
        <source>月度</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>季度</source>
        <translation>Quarterly</translation>
    </message>
    <message>
        <source>战略</source>
        <translation>Strategic</translation>
    </message>
    <message>
        <source>yyyy年M月</source>
        <translation>MMMM yyyy</translation>
    </message>
    <message>
        <source>%@，%@</source>
        <translation>%@, %@</translation>
    </message>
    <message>
        <source>%@，完成状态%@，%@，签约时间%@</source>
        <translation>%@, status %@, %@, signed on %@</translation>
    </message>
    <message>
        <source>先写下客户名</source>
        <translation>Enter the customer name first</translation>
    </message>
    <message>
        <source>关联项目</source>
        <translation>Linked projects</translation>
    </message>
    <message>
        <source>关闭%@</source>
        <translation>Close %@</translation>
    </message>
    <message>
        <source>删除后不能恢复。</source>
        <translation>This cannot be undone.</translation>
    </message>
    <message numerus="yes">
        <source>删除这 %lld 位客户？</source>
        <translation>
            <numerusform>Delete %lld customer?</numerusform>
            <numerusform>Delete these %lld customers?</numerusform>
        </translation>
    </message>
    <message>
        <source>客户与合作状态</source>
        <translation>Customers and cooperation status</translation>
    </message>
    <message>
        <source>客户名</source>
        <translation>Customer name</translation>
    </message>
    <message>
        <source>客户状态</source>
        <translation>Customer status</translation>
    </message>
    <message>
        <source>客户管理</source>
        <translation>Customers</translation>
    </message>
    <message>
        <source>待合作</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>新建客户</source>
        <translation>New customer</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>签约</source>
        <translation>Signed</translation>
    </message>
    <message>
        <source>编辑客户</source>
        <translation>Edit customer</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>发布记录、链接与赠送</source>
        <translation>Publish records, links and gifts</translation>
    </message>
    <message>
        <source>头像、昵称、邮箱、手机号和公司名</source>
        <translation>Avatar, nickname, e-mail, phone and company name</translation>
    </message>
    <message>
        <source>头像、昵称、邮箱和手机号</source>
        <translation>Avatar, nickname, e-mail and phone</translation>
    </message>
    <message>
        <source>客户资料与合作状态</source>
        <translation>Customer details and cooperation</translation>
    </message>
    <message>
        <source>已完成和已删除</source>
        <translation>Completed and deleted</translation>
    </message>
    <message>
        <source>成员、部门与权限</source>
        <translation>Members, departments and rights</translation>
    </message>
    <message>
        <source>系统通知</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>编辑个人资料</source>
        <translation>Edit Profile</translation>
    </message>
    <message>
        <source>编辑信息</source>
        <translation>Edit Information</translation>
    </message>
    <message>
        <source>语言设置</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>上报</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>上报中</source>
        <translation>Sending</translation>
    </message>
    <message>
        <source>上报故障</source>
        <translation>Report a problem</translation>
    </message>
    <message>
        <source>交接后注销</source>
        <translation>Hand over, then delete</translation>
    </message>
    <message>
        <source>交接给 %1，保留组织数据</source>
        <translation>Hand over to %1, keeping the organisation's data</translation>
    </message>
    <message>
        <source>交接负责人／管理员权限，保留组织及共享业务数据，再注销您的账号。</source>
        <translation>Hand over the owner and admin rights, keep the organisation and its shared data, then delete your account.</translation>
    </message>
    <message>
        <source>仅您一人使用且由您负责的组织一并删除；其他组织的共享记录保留，并匿名化您的身份。</source>
        <translation>Organisations that only you use and own are deleted too; shared records of other organisations stay, with your identity anonymised.</translation>
    </message>
    <message>
        <source>公司名</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>原邮箱</source>
        <translation>Current email</translation>
    </message>
    <message>
        <source>发送中…</source>
        <translation>Sending…</translation>
    </message>
    <message>
        <source>您是唯一管理员但并非组织负责人，需先完成交接。</source>
        <translation>You are the only admin but not the owner; hand the organisation over first.</translation>
    </message>
    <message>
        <source>我确认有权解散所选组织，已妥善处理成员数据，并理解全部共享业务数据将永久删除。</source>
        <translation>I confirm that I may dissolve the chosen organisations, have taken care of the members' data, and understand that all shared data will be deleted for good.</translation>
    </message>
    <message>
        <source>手机号、邮箱或微信号</source>
        <translation>Phone, email or WeChat ID</translation>
    </message>
    <message>
        <source>故障报告已发送</source>
        <translation>Problem report sent</translation>
    </message>
    <message>
        <source>故障描述</source>
        <translation>What went wrong</translation>
    </message>
    <message>
        <source>新邮箱</source>
        <translation>New email</translation>
    </message>
    <message>
        <source>昵称</source>
        <translation>Nickname</translation>
    </message>
    <message>
        <source>暂无已注册并启用的接收成员。</source>
        <translation>No registered and active member can take it over.</translation>
    </message>
    <message>
        <source>更换手机号</source>
        <translation>Change phone number</translation>
    </message>
    <message>
        <source>更换邮箱</source>
        <translation>Change email</translation>
    </message>
    <message>
        <source>更效率的短视频管理工具</source>
        <translation>Short-video production, managed efficiently</translation>
    </message>
    <message>
        <source>正在核对组织</source>
        <translation>Checking organisations</translation>
    </message>
    <message>
        <source>注销中…</source>
        <translation>Deleting…</translation>
    </message>
    <message>
        <source>注销后账号、个人资料和登录凭据将永久删除且不可恢复，所有设备将退出登录。</source>
        <translation>Deleting removes your account, profile and sign-in details for good; they cannot be restored, and every device is signed out.</translation>
    </message>
    <message>
        <source>注销账号</source>
        <translation>Delete account</translation>
    </message>
    <message>
        <source>清除公司名</source>
        <translation>Clear company name</translation>
    </message>
    <message>
        <source>清除昵称</source>
        <translation>Clear nickname</translation>
    </message>
    <message>
        <source>确认永久注销</source>
        <translation>Delete for good</translation>
    </message>
    <message>
        <source>确认注销</source>
        <translation>Confirm deletion</translation>
    </message>
    <message>
        <source>联系开发者</source>
        <translation>Contact the developer</translation>
    </message>
    <message>
        <source>联系邮箱已复制</source>
        <translation>Contact address copied</translation>
    </message>
    <message>
        <source>解散组织并删除全部共享业务数据</source>
        <translation>Dissolve the organisation and delete all shared data</translation>
    </message>
    <message>
        <source>解散组织并注销</source>
        <translation>Dissolve, then delete</translation>
    </message>
    <message>
        <source>该组织全部共享业务数据将永久删除，成员的组织关系将移除；其他成员的个人账号保留。</source>
        <translation>All shared data of this organisation will be deleted for good and its members removed from it; their own accounts stay.</translation>
    </message>
    <message>
        <source>请描述遇到的问题及操作步骤</source>
        <translation>Describe the problem and the steps that led to it</translation>
    </message>
    <message>
        <source>请核对以下选择。确认后无法恢复账号或已删除的数据。</source>
        <translation>Check these choices. Once confirmed, the account and deleted data cannot be restored.</translation>
    </message>
    <message>
        <source>返回修改</source>
        <translation>Go back</translation>
    </message>
    <message>
        <source>选择接收成员</source>
        <translation>Choose who takes over</translation>
    </message>
    <message>
        <source>重新核对组织</source>
        <translation>Check organisations again</translation>
    </message>
    <message>
        <source>隐私与协议</source>
        <translation>Privacy and agreements</translation>
    </message>
    <message>
        <source>%@，%@，%@，%@%@</source>
        <translation>%@, %@, %@, %@ %@</translation>
    </message>
    <message>
        <source>上一年</source>
        <translation>Previous year</translation>
    </message>
    <message>
        <source>下一年</source>
        <translation>Next year</translation>
    </message>
    <message>
        <source>不关联任务</source>
        <translation>No linked task</translation>
    </message>
    <message>
        <source>业务关联</source>
        <translation>Business links</translation>
    </message>
    <message>
        <source>付款方</source>
        <translation>Payer</translation>
    </message>
    <message>
        <source>付款日期</source>
        <translation>Payment date</translation>
    </message>
    <message>
        <source>例如场地费</source>
        <translation>e.g. venue fee</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>全部类型</source>
        <translation>All categories</translation>
    </message>
    <message>
        <source>全部项目</source>
        <translation>All projects</translation>
    </message>
    <message>
        <source>公共收支</source>
        <translation>Shared income and expense</translation>
    </message>
    <message>
        <source>关联任务</source>
        <translation>Linked task</translation>
    </message>
    <message>
        <source>关联任务已变化，请重新选择</source>
        <translation>The linked task has changed. Please choose again.</translation>
    </message>
    <message>
        <source>关闭流水</source>
        <translation>Close record</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>分摊</source>
        <translation>Allocate</translation>
    </message>
    <message>
        <source>分摊收入</source>
        <translation>Allocate income</translation>
    </message>
    <message>
        <source>分摊月份</source>
        <translation>Allocation months</translation>
    </message>
    <message>
        <source>分摊费用</source>
        <translation>Allocate expense</translation>
    </message>
    <message numerus="yes">
        <source>删除这 %lld 笔流水？</source>
        <translation>
            <numerusform>Delete %lld record?</numerusform>
            <numerusform>Delete these %lld records?</numerusform>
        </translation>
    </message>
    <message>
        <source>删除这笔流水？</source>
        <translation>Delete this record?</translation>
    </message>
    <message>
        <source>到账日期</source>
        <translation>Received on</translation>
    </message>
    <message>
        <source>原预计付款日</source>
        <translation>Originally due to pay</translation>
    </message>
    <message>
        <source>原预计收款日</source>
        <translation>Originally due to receive</translation>
    </message>
    <message>
        <source>填写付款方</source>
        <translation>Enter payer</translation>
    </message>
    <message>
        <source>将读取最新记录，并替换当前未保存的内容。</source>
        <translation>The latest record will be read and will replace your unsaved changes.</translation>
    </message>
    <message>
        <source>已付</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>已付款</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>已关联任务</source>
        <translation>Linked task</translation>
    </message>
    <message>
        <source>已收款</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>已选择</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>往来信息</source>
        <translation>Counterparty</translation>
    </message>
    <message>
        <source>待付</source>
        <translation>To pay</translation>
    </message>
    <message>
        <source>待付款</source>
        <translation>To pay</translation>
    </message>
    <message>
        <source>待收</source>
        <translation>To receive</translation>
    </message>
    <message>
        <source>微信</source>
        <translation>WeChat</translation>
    </message>
    <message>
        <source>手动填写…</source>
        <translation>Enter manually…</translation>
    </message>
    <message>
        <source>搜索流水</source>
        <translation>Search records</translation>
    </message>
    <message>
        <source>支付宝</source>
        <translation>Alipay</translation>
    </message>
    <message>
        <source>支付方式</source>
        <translation>Payment method</translation>
    </message>
    <message>
        <source>支出</source>
        <translation>Expense</translation>
    </message>
    <message>
        <source>支出用途</source>
        <translation>Purpose of the expense</translation>
    </message>
    <message>
        <source>支出类型</source>
        <translation>Expense category</translation>
    </message>
    <message>
        <source>收付日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>收入</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>收支</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>收支信息</source>
        <translation>Income and expense</translation>
    </message>
    <message>
        <source>收款方</source>
        <translation>Payee</translation>
    </message>
    <message>
        <source>收款计划</source>
        <translation>Instalment plan</translation>
    </message>
    <message>
        <source>收款说明</source>
        <translation>Payment note</translation>
    </message>
    <message>
        <source>新分类</source>
        <translation>New category</translation>
    </message>
    <message>
        <source>新增分类…</source>
        <translation>New category…</translation>
    </message>
    <message>
        <source>无权限</source>
        <translation>No access</translation>
    </message>
    <message>
        <source>日期精度</source>
        <translation>Date precision</translation>
    </message>
    <message>
        <source>未填写</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>本期金额</source>
        <translation>Amount in period</translation>
    </message>
    <message>
        <source>本期金额 · 原流水 </source>
        <translation>Amount in period · Original </translation>
    </message>
    <message>
        <source>正在读取流水</source>
        <translation>Loading records</translation>
    </message>
    <message>
        <source>没有财务流水阅读权限</source>
        <translation>You do not have access to the finance records</translation>
    </message>
    <message>
        <source>流水日期筛选</source>
        <translation>Filter by date</translation>
    </message>
    <message>
        <source>流水明细</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>流水明细表</source>
        <translation>Ledger</translation>
    </message>
    <message>
        <source>流水编号</source>
        <translation>Record number</translation>
    </message>
    <message>
        <source>流水详情</source>
        <translation>Record details</translation>
    </message>
    <message>
        <source>添加分类</source>
        <translation>Add category</translation>
    </message>
    <message>
        <source>添加收支</source>
        <translation>Add record</translation>
    </message>
    <message>
        <source>清除筛选</source>
        <translation>Clear filters</translation>
    </message>
    <message>
        <source>现金</source>
        <translation>Cash</translation>
    </message>
    <message>
        <source>确认分期收款</source>
        <translation>Confirm instalment</translation>
    </message>
    <message>
        <source>确认收款</source>
        <translation>Confirm receipt</translation>
    </message>
    <message>
        <source>筛选收支</source>
        <translation>Filter by type</translation>
    </message>
    <message>
        <source>筛选流水</source>
        <translation>Filter records</translation>
    </message>
    <message>
        <source>筛选类型</source>
        <translation>Filter by category</translation>
    </message>
    <message>
        <source>筛选项目</source>
        <translation>Filter by project</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>记一笔</source>
        <translation>New record</translation>
    </message>
    <message>
        <source>请填写大于0的金额，最多两位小数</source>
        <translation>Enter an amount greater than 0 with at most two decimals</translation>
    </message>
    <message>
        <source>财务日期筛选</source>
        <translation>Finance period</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>返回财务看板</source>
        <translation>Back to dashboard</translation>
    </message>
    <message>
        <source>这笔流水已变化或已删除，请关闭后刷新列表</source>
        <translation>This record has changed or was deleted. Close it and refresh the list.</translation>
    </message>
    <message>
        <source>选填</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>选择分摊月份</source>
        <translation>Choose allocation months</translation>
    </message>
    <message>
        <source>选择客户</source>
        <translation>Choose customer</translation>
    </message>
    <message>
        <source>选择支出类型</source>
        <translation>Choose expense category</translation>
    </message>
    <message>
        <source>选择收付状态</source>
        <translation>Choose status</translation>
    </message>
    <message>
        <source>选择收支方向</source>
        <translation>Choose income or expense</translation>
    </message>
    <message>
        <source>选择流水</source>
        <translation>Select records</translation>
    </message>
    <message>
        <source>重新载入</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>重新载入这笔流水</source>
        <translation>Reload this record</translation>
    </message>
    <message>
        <source>重新载入这笔流水？</source>
        <translation>Reload this record?</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>银行转账</source>
        <translation>Bank transfer</translation>
    </message>
    <message>
        <source>预计付款日</source>
        <translation>Due to pay</translation>
    </message>
    <message>
        <source>预计收款日</source>
        <translation>Due to receive</translation>
    </message>
    <message>
        <source>仅显示我的拉片</source>
        <translation>Only my film studies</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>保存中</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>保存未确认，请重试</source>
        <translation>The save was not confirmed. Please try again.</translation>
    </message>
    <message>
        <source>全部成员</source>
        <translation>All members</translation>
    </message>
    <message>
        <source>关闭拉片</source>
        <translation>Close film study</translation>
    </message>
    <message>
        <source>创建人</source>
        <translation>Creator</translation>
    </message>
    <message>
        <source>前天</source>
        <translation>Two days ago</translation>
    </message>
    <message>
        <source>填写你的分析与思考</source>
        <translation>Write your analysis and thoughts</translation>
    </message>
    <message>
        <source>填写核心主题</source>
        <translation>Enter the core theme</translation>
    </message>
    <message>
        <source>已删除拉片</source>
        <translation>Film study deleted</translation>
    </message>
    <message>
        <source>打开视频</source>
        <translation>Open video</translation>
    </message>
    <message>
        <source>拉片详情</source>
        <translation>Film study details</translation>
    </message>
    <message>
        <source>搜索拉片</source>
        <translation>Search film studies</translation>
    </message>
    <message>
        <source>新增拉片</source>
        <translation>New film study</translation>
    </message>
    <message>
        <source>日历视图</source>
        <translation>Calendar view</translation>
    </message>
    <message>
        <source>昨天</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>未识别到视频链接，请检查输入内容</source>
        <translation>No video link was found. Please check what you entered.</translation>
    </message>
    <message>
        <source>核心主题</source>
        <translation>Core theme</translation>
    </message>
    <message>
        <source>添加拉片</source>
        <translation>Add film study</translation>
    </message>
    <message>
        <source>筛选拉片</source>
        <translation>Filter film studies</translation>
    </message>
    <message>
        <source>视频链接</source>
        <translation>Video link</translation>
    </message>
    <message>
        <source>还原未保存修改</source>
        <translation>Revert unsaved changes</translation>
    </message>
    <message>
        <source>阐述</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>%@ 起</source>
        <translation>from %@</translation>
    </message>
    <message>
        <source>剩 %lld 条</source>
        <translation>%lld left</translation>
    </message>
    <message>
        <source>元</source>
        <translation>Yuan</translation>
    </message>
    <message>
        <source>全部未结余额，不受日期筛选影响</source>
        <translation>All open balances, regardless of the date filter</translation>
    </message>
    <message>
        <source>利润</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>利润为收入减支出，分摊费用计入对应月份；开关只控制显示</source>
        <translation>Profit is income minus expense, with allocated costs counted in their months; the switches only change what is shown</translation>
    </message>
    <message>
        <source>利润图利润</source>
        <translation>Profit chart: profit</translation>
    </message>
    <message>
        <source>利润图支出</source>
        <translation>Profit chart: expense</translation>
    </message>
    <message>
        <source>利润图收入</source>
        <translation>Profit chart: income</translation>
    </message>
    <message>
        <source>启用分摊的费用计入对应月份，只计至今日</source>
        <translation>Allocated costs count in their months, up to today</translation>
    </message>
    <message>
        <source>总利润</source>
        <translation>Total profit</translation>
    </message>
    <message>
        <source>总支出</source>
        <translation>Total expense</translation>
    </message>
    <message>
        <source>总收入</source>
        <translation>Total income</translation>
    </message>
    <message>
        <source>支出类型构成</source>
        <translation>Expense by category</translation>
    </message>
    <message>
        <source>收入减支出，分摊费用计入对应月份</source>
        <translation>Income minus expense, with allocated costs counted in their months</translation>
    </message>
    <message>
        <source>暂无支出</source>
        <translation>No expense yet</translation>
    </message>
    <message>
        <source>暂无收入</source>
        <translation>No income yet</translation>
    </message>
    <message>
        <source>构成</source>
        <translation>Composition</translation>
    </message>
    <message>
        <source>构成类型</source>
        <translation>Composition type</translation>
    </message>
    <message>
        <source>每月利润图，收入、支出柱和利润标注可独立显示，单位元</source>
        <translation>Monthly profit chart; income bars, expense bars and profit labels can be shown separately; in yuan</translation>
    </message>
    <message>
        <source>每月收支趋势，收入蓝线、支出红线，可独立显示，单位元</source>
        <translation>Monthly income and expense trend; income in blue, expense in red, each can be shown separately; in yuan</translation>
    </message>
    <message>
        <source>趋势</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>趋势图支出</source>
        <translation>Trend chart: expense</translation>
    </message>
    <message>
        <source>趋势图收入</source>
        <translation>Trend chart: income</translation>
    </message>
    <message>
        <source>金额不完整</source>
        <translation>Amounts incomplete</translation>
    </message>
    <message>
        <source>项目收入构成</source>
        <translation>Income by project</translation>
    </message>
    <message>
        <source>关闭发布</source>
        <translation>Close publish record</translation>
    </message>
    <message>
        <source>删除这条发布？</source>
        <translation>Delete this publish record?</translation>
    </message>
    <message>
        <source>发布时间</source>
        <translation>Publish time</translation>
    </message>
    <message>
        <source>发布记录</source>
        <translation>Publish record</translation>
    </message>
    <message>
        <source>打开发布</source>
        <translation>Open publish record</translation>
    </message>
    <message>
        <source>改链接、时间、赠送</source>
        <translation>Edit links, times and gifts</translation>
    </message>
    <message>
        <source>正在处理</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>计入或赠送</source>
        <translation>Counted or gift</translation>
    </message>
    <message>
        <source>选择这条发布</source>
        <translation>Select this publish record</translation>
    </message>
    <message>
        <source>链接</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>%lld人</source>
        <translation>%lld</translation>
    </message>
    <message>
        <source>个人设置</source>
        <translation>Member settings</translation>
    </message>
    <message>
        <source>交接</source>
        <translation>Hand-over</translation>
    </message>
    <message>
        <source>交接给</source>
        <translation>Hand over to</translation>
    </message>
    <message>
        <source>他用来注册的邮箱</source>
        <translation>E-mail they register with</translation>
    </message>
    <message numerus="yes">
        <source>会把%lld人转到「全员」，再删除这个部门。删除后不能恢复。</source>
        <translation>
            <numerusform>%lld member will move to “Everyone” before this department is deleted. This cannot be undone.</numerusform>
            <numerusform>%lld members will move to “Everyone” before this department is deleted. This cannot be undone.</numerusform>
        </translation>
    </message>
    <message>
        <source>作品审核</source>
        <translation>Work review</translation>
    </message>
    <message>
        <source>先去掉下级部门</source>
        <translation>Remove the sub-departments first</translation>
    </message>
    <message>
        <source>先去掉下级部门。删除后不能恢复。</source>
        <translation>Remove the sub-departments first. Deleting cannot be undone.</translation>
    </message>
    <message>
        <source>先选择部门</source>
        <translation>Choose a department first</translation>
    </message>
    <message>
        <source>全员</source>
        <translation>Everyone</translation>
    </message>
    <message>
        <source>关闭个人设置</source>
        <translation>Close member settings</translation>
    </message>
    <message>
        <source>关闭交接</source>
        <translation>Close hand-over</translation>
    </message>
    <message>
        <source>关闭邀请员工</source>
        <translation>Close invitations</translation>
    </message>
    <message>
        <source>关闭部门设置</source>
        <translation>Close department settings</translation>
    </message>
    <message>
        <source>创始人</source>
        <translation>Founder</translation>
    </message>
    <message>
        <source>创始人不能分组</source>
        <translation>The founder cannot be put in a department</translation>
    </message>
    <message>
        <source>删除权限</source>
        <translation>Delete rights</translation>
    </message>
    <message>
        <source>删除这个部门？</source>
        <translation>Delete this department?</translation>
    </message>
    <message>
        <source>删除部门</source>
        <translation>Delete department</translation>
    </message>
    <message>
        <source>可修改</source>
        <translation>Can edit</translation>
    </message>
    <message>
        <source>可删除</source>
        <translation>Can delete</translation>
    </message>
    <message>
        <source>可登录</source>
        <translation>Can sign in</translation>
    </message>
    <message>
        <source>可阅读</source>
        <translation>Can read</translation>
    </message>
    <message>
        <source>同一人或不同人</source>
        <translation>Same person or different people</translation>
    </message>
    <message>
        <source>员工</source>
        <translation>Member</translation>
    </message>
    <message>
        <source>复制组织码</source>
        <translation>Copy join code</translation>
    </message>
    <message>
        <source>字段权限</source>
        <translation>Field rights</translation>
    </message>
    <message>
        <source>审核权限</source>
        <translation>Review rights</translation>
    </message>
    <message>
        <source>已加入</source>
        <translation>Joined</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>已登录</source>
        <translation>Signed in</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>已选 %lld 人</source>
        <translation>%lld selected</translation>
    </message>
    <message>
        <source>已邀请</source>
        <translation>Invited</translation>
    </message>
    <message>
        <source>待加入</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>手机号格式有误</source>
        <translation>The phone number is not valid</translation>
    </message>
    <message>
        <source>换组织码</source>
        <translation>New join code</translation>
    </message>
    <message>
        <source>撤销邀请</source>
        <translation>Revoke invitation</translation>
    </message>
    <message>
        <source>未选</source>
        <translation>Not selected</translation>
    </message>
    <message>
        <source>权限</source>
        <translation>Rights</translation>
    </message>
    <message>
        <source>正在交接</source>
        <translation>Handing over</translation>
    </message>
    <message>
        <source>注册邮箱</source>
        <translation>Registered e-mail</translation>
    </message>
    <message>
        <source>添加部门</source>
        <translation>Add department</translation>
    </message>
    <message>
        <source>登录权限</source>
        <translation>Sign-in</translation>
    </message>
    <message>
        <source>离职</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>移动至</source>
        <translation>Move to</translation>
    </message>
    <message>
        <source>管理成员和组织，设置相关权限</source>
        <translation>Manage members and the organisation, and set rights</translation>
    </message>
    <message>
        <source>组织码 %@</source>
        <translation>Join code %@</translation>
    </message>
    <message>
        <source>职位</source>
        <translation>Job title</translation>
    </message>
    <message>
        <source>请选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>通过 / 退回</source>
        <translation>Pass / return</translation>
    </message>
    <message>
        <source>邀请</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>邀请信息</source>
        <translation>Invitation</translation>
    </message>
    <message>
        <source>邀请员工</source>
        <translation>Invite members</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>部门%@</source>
        <translation>Department %@</translation>
    </message>
    <message>
        <source>部门名</source>
        <translation>Department name</translation>
    </message>
    <message>
        <source>部门名称</source>
        <translation>Department name</translation>
    </message>
    <message>
        <source>部门设置</source>
        <translation>Department settings</translation>
    </message>
    <message>
        <source>部门，%@</source>
        <translation>Department, %@</translation>
    </message>
    <message>
        <source>页面权限</source>
        <translation>Page rights</translation>
    </message>
    <message>
        <source>更新信息太大，请稍后重试</source>
        <translation>The update information is too large. Please try again later.</translation>
    </message>
    <message>
        <source>更新信息校验失败，请稍后重试</source>
        <translation>The update information could not be verified. Please try again later.</translation>
    </message>
    <message>
        <source>更新版本信息无效，请稍后重试</source>
        <translation>The update's version information is invalid. Please try again later.</translation>
    </message>
    <message>
        <source>更新文件信息无效，请稍后重试</source>
        <translation>The update's file information is invalid. Please try again later.</translation>
    </message>
    <message>
        <source>暂时无法读取更新，请稍后重试</source>
        <translation>The update cannot be read right now. Please try again later.</translation>
    </message>
    <message>
        <source>检查更新失败，请检查网络后重试</source>
        <translation>Checking for updates failed. Please check your network and try again.</translation>
    </message>
    <message>
        <source>当前已是最新版本</source>
        <translation>You are using the latest version.</translation>
    </message>
    <message>
        <source>新版需要 Debian %1 或更高版本</source>
        <translation>The new version requires Debian %1 or later.</translation>
    </message>
    <message>
        <source>更新信息已变化，请重新检查更新</source>
        <translation>The update information has changed. Please check for updates again.</translation>
    </message>
    <message>
        <source>暂时没有可安装的更新，请重新检查</source>
        <translation>There is no update to install right now. Please check again.</translation>
    </message>
    <message>
        <source>更新未完成：%1 当前版本仍可继续使用。</source>
        <translation>The update did not finish: %1 You can keep using the current version.</translation>
    </message>
    <message>
        <source>更新已停止，当前版本仍可使用</source>
        <translation>The update stopped. You can keep using the current version.</translation>
    </message>
    <message>
        <source>更新已取消，可稍后重试</source>
        <translation>The update was cancelled. You can try again later.</translation>
    </message>
    <message>
        <source>此安装不能自行更新，请通过安装它的方式更新</source>
        <translation>This installation cannot update itself. Please update it the way it was installed.</translation>
    </message>
    <message>
        <source>无法下载更新文件。</source>
        <translation>The update file could not be downloaded.</translation>
    </message>
    <message>
        <source>下载的更新文件与更新信息不符。</source>
        <translation>The downloaded update file does not match the update information.</translation>
    </message>
    <message>
        <source>更新文件无法安装。</source>
        <translation>The update file cannot be installed.</translation>
    </message>
    <message>
        <source>无法写入安装目录。</source>
        <translation>The installation folder cannot be written.</translation>
    </message>
    <message>
        <source>无法打开新版本。</source>
        <translation>The new version could not be opened.</translation>
    </message>
    <message>
        <source>正在检查更新…</source>
        <translation>Checking for updates…</translation>
    </message>
    <message>
        <source>正在更新</source>
        <translation>Updating</translation>
    </message>
    <message>
        <source>发现新版本</source>
        <translation>New Version Available</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>当前版本 %1（%2）</source>
        <translation>Current version %1 (%2)</translation>
    </message>
    <message>
        <source>版本 %1（%2）</source>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>需要 Debian %1 或更高版本</source>
        <translation>Requires Debian %1 or later</translation>
    </message>
    <message>
        <source>正在核对更新…</source>
        <translation>Verifying the update…</translation>
    </message>
    <message>
        <source>正在下载更新…</source>
        <translation>Downloading the update…</translation>
    </message>
    <message>
        <source>正在校验并准备安装…</source>
        <translation>Verifying and preparing to install…</translation>
    </message>
    <message>
        <source>正在安装，即将重新打开星梭…</source>
        <translation>Installing; Kelvra will reopen shortly…</translation>
    </message>
    <message>
        <source>请先保存当前修改。更新会自动安装，并退出后重新打开星梭。</source>
        <translation>Please save your changes first. The update installs automatically, then Kelvra quits and reopens.</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>Cancel Update</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>更新并重启</source>
        <translation>Update and Restart</translation>
    </message>
    <message>
        <source>重新检查</source>
        <translation>Check Again</translation>
    </message>
    <message>
        <source>检查更新…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message numerus="yes">
        <source>%@ %lld条</source>
        <translation>
            <numerusform>%@ %lld item</numerusform>
            <numerusform>%@ %lld items</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ · 已终止</source>
        <translation>%@ · Terminated</translation>
    </message>
    <message>
        <source>任务将移入「归档 → 已删除」。</source>
        <translation>The task moves to "Archive → Deleted".</translation>
    </message>
    <message numerus="yes">
        <source>删除这 %lld 条记录？</source>
        <translation>
            <numerusform>Delete %lld record?</numerusform>
            <numerusform>Delete these %lld records?</numerusform>
        </translation>
    </message>
    <message>
        <source>删除这条任务？</source>
        <translation>Delete this task?</translation>
    </message>
    <message>
        <source>回到任务中心，仍停在当前节点。</source>
        <translation>It returns to the task centre at its current stage.</translation>
    </message>
    <message numerus="yes">
        <source>将彻底删除这 %lld 条回收记录，不能恢复。</source>
        <translation>
            <numerusform>%lld deleted record will be removed for good and cannot be restored.</numerusform>
            <numerusform>These %lld deleted records will be removed for good and cannot be restored.</numerusform>
        </translation>
    </message>
    <message>
        <source>已删除</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>已完成任务，已删除只恢复任务</source>
        <translation>Completed tasks; only deleted tasks can be restored</translation>
    </message>
    <message>
        <source>已终止任务移入回收记录；回收记录将被彻底删除且不能恢复。</source>
        <translation>Terminated tasks move to the deleted records; deleted records are removed for good and cannot be restored.</translation>
    </message>
    <message>
        <source>彻底删除</source>
        <translation>Delete for Good</translation>
    </message>
    <message>
        <source>彻底删除后无法恢复。</source>
        <translation>It cannot be restored once deleted for good.</translation>
    </message>
    <message>
        <source>彻底删除这条记录？</source>
        <translation>Delete this record for good?</translation>
    </message>
    <message>
        <source>恢复任务：%@</source>
        <translation>Restore task: %@</translation>
    </message>
    <message>
        <source>恢复到删除前的状态，不重新推进任务。</source>
        <translation>Restores the state before deletion without moving the task on.</translation>
    </message>
    <message numerus="yes">
        <source>恢复这 %lld 条任务？</source>
        <translation>
            <numerusform>Restore %lld task?</numerusform>
            <numerusform>Restore these %lld tasks?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>恢复这 %lld 条记录？</source>
        <translation>
            <numerusform>Restore %lld record?</numerusform>
            <numerusform>Restore these %lld records?</numerusform>
        </translation>
    </message>
    <message>
        <source>恢复这条已终止任务？</source>
        <translation>Restore this terminated task?</translation>
    </message>
    <message>
        <source>恢复这条记录？</source>
        <translation>Restore this record?</translation>
    </message>
    <message>
        <source>搜索任务、姓名或项目</source>
        <translation>Search tasks, names or projects</translation>
    </message>
    <message>
        <source>日期筛选</source>
        <translation>Date Filter</translation>
    </message>
    <message>
        <source>未记录完成时间</source>
        <translation>No completion time</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Empty</translation>
    </message>
    <message numerus="yes">
        <source>清空 %lld 条回收记录</source>
        <translation>
            <numerusform>Empty %lld Deleted Record</numerusform>
            <numerusform>Empty %lld Deleted Records</numerusform>
        </translation>
    </message>
    <message>
        <source>清空回收记录？</source>
        <translation>Empty the deleted records?</translation>
    </message>
    <message>
        <source>点一天看当天，再点另一天连选区间，再点这一天回到全部日期</source>
        <translation>Tap a day to see it, another day to pick a range, and the same day again for all dates</translation>
    </message>
    <message>
        <source>移入归档的已删除，可由老板恢复。</source>
        <translation>They move to Archive → Deleted, where the owner can restore them.</translation>
    </message>
    <message>
        <source>项目筛选</source>
        <translation>Project Filter</translation>
    </message>
    <message>
        <source>服务器的回复无法读取，请稍后重试</source>
        <translation>The server’s reply could not be read. Please try again later.</translation>
    </message>
    <message>
        <source>人机验证程序无法运行，请重新安装后再试</source>
        <translation>The verification program could not run. Please reinstall the app and try again.</translation>
    </message>
    <message>
        <source>审批</source>
        <translation>Approvals</translation>
    </message>
    <message>
        <source>待发布</source>
        <translation>To publish</translation>
    </message>
    <message>
        <source>待指定人员</source>
        <translation>Needs assignee</translation>
    </message>
    <message>
        <source>待指定时间</source>
        <translation>Needs due date</translation>
    </message>
    <message>
        <source>待派单</source>
        <translation>To dispatch</translation>
    </message>
    <message>
        <source>新任务</source>
        <translation>New task</translation>
    </message>
    <message>
        <source>应用菜单</source>
        <translation>Application menu</translation>
    </message>
    <message>
        <source>不设结算</source>
        <translation>No billing</translation>
    </message>
    <message>
        <source>代运营</source>
        <translation>Agency-run</translation>
    </message>
    <message>
        <source>删除这个客户？</source>
        <translation>Delete this customer?</translation>
    </message>
    <message>
        <source>打开%@，%@，%@，项目负责人%@，已完成%@个周期，当前%@条，共%@条</source>
        <translation>Open %@, %@, %@, project producer %@, %@ cycles done, %@ current, %@ in total</translation>
    </message>
    <message>
        <source>打开%@，自运营，%@</source>
        <translation>Open %@, self-operated, %@</translation>
    </message>
    <message>
        <source>搜索%@</source>
        <translation>Search %@</translation>
    </message>
    <message>
        <source>未绑定手机号</source>
        <translation>No phone number bound</translation>
    </message>
    <message>
        <source>版本 %@</source>
        <translation>Version %@</translation>
    </message>
    <message>
        <source>同一时间或不同时间</source>
        <translation>Same time or different times</translation>
    </message>
    <message>
        <source>%1年%2—%3</source>
        <translation>%2–%3 %1</translation>
    </message>
    <message>
        <source>%1年全年</source>
        <translation>All of %1</translation>
    </message>
    <message>
        <source>M月d日 ddd</source>
        <translation>ddd, MMM d</translation>
    </message>
    <message>
        <source>d日</source>
        <translation>d</translation>
    </message>
    <message>
        <source>yyyy年</source>
        <translation>yyyy</translation>
    </message>
    <message>
        <source>yy年M月d日 ddd</source>
        <translation>ddd, M/d/yy</translation>
    </message>
    <message>
        <source>先拍后结账</source>
        <translation>Shoot first, bill later</translation>
    </message>
    <message>
        <source>先付款后拍摄</source>
        <translation>Pay first, then shoot</translation>
    </message>
</context>
</TS>
