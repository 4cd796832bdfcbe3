' Titles from VBScript: every title method's commands, addresses relative
' to the title node, zones and channels, projects, transactions, levels,
' command lists and animations. The server's side is titles.vbs.expected.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Dim tm, t, t2, t3, other, found, cl, anim, channel, options, c, v, id
Set tm = CreateObject("QVVm6.TitleManager")
expect tm.getValmoraVersion, "2.3.1 x64", "version"
Set c = tm.getClient

' Connects on first use; the first set creates the node in its own action.
Set t = tm.createTitle("Lower")
expect t.getZone, "Lower", "zone"
t.set "text", "String", "Hello"
t.set "", "Visible", True
v = 7
t.set "a//b/", "Count", v
t.set "a", "Ratio", 2.5
t.set "a", "Scale", CSng(0.5)
t.set "a", "Nothing", Empty
t.createNode "Group", "x/y"
t.createEffect "Blur", "fx"
t.copyNode "x", "copy"
t.loadScene "Scene1", "scene"
t.deleteNode "x/y"
t.deleteEffect "fx"
t.preload "scene"
t.renameNode "Root/Other", "Renamed"
t.callSceneAction "In"
t.stopAnimation "Spin", "x"
t.animate "Spin", "x"
Set options = tm.createAnimationOptions
options.offset = 1.5
t.animate "Spin", "x", options
Set anim = tm.createAnimation
Set channel = anim.createChannel
channel.destination = "Alpha"
channel.addKeyframe 0, 0, "LINEAR", "LINEAR"
channel.addKeyframe 1, 1, "LINEAR", "LINEAR"
t.animate anim, "text"
t.previewSchedule 4
t.previewScheduleBegin 5
t.previewScheduleEnd 5

' Transaction names: the given text, else the zone.
t.transactionBegin "Update"
t.transactionEnd
t.transactionBegin Empty
t.transactionRoll ""
t.transactionRoll 5

' Levels: everything between begin and the outer end leaves in one action.
t.begin
t.set "a", "Count", 1
t.begin
t.set "a", "Count", 2
t.end
t.end

' A recorded list, twice, under a prefix the second time.
Set cl = tm.createCommandList
cl.set "text", "String", "From list"
cl.beginTransaction
cl.endTransaction
t.execute cl
t.execute cl, "sub"

' A title without zone lives in zone "default"; a second title of a zone
' and channel destroys the first one; another channel is left alone.
Set t2 = tm.createTitle()
expect t2.getZone, "default", "default zone"
t2.setTitleName "Ticker"
t2.set "", "Visible", False
Set other = tm.createTitleInChannel("default", 2)
other.set "", "Visible", True
Set t3 = tm.createTitle(5)
expect t3.getZone, "default", "a number is no zone"
t3.setTitleName "Ticker"
Set found = tm.findTitleByZone("default")
expect found Is t3, True, "find by zone gives the later title"
Set found = tm.findTitleByName("Ticker")
expect found Is t3, True, "find by name gives the later title"
Set found = tm.findTitleByZone("Nowhere")
expect found Is Nothing, True, "no title of the zone"

' The project: sent for every known channel, and once for a new channel.
tm.setProject "Show"
Set other = tm.createTitleInChannel("News", 3)
Set other = tm.createTitleInChannel("News2", 3)
other.setProject "Foreign"
other.set "", "Visible", True

' destroy with a destroy-transaction name, then in a named transaction.
t.setDestroyTransactionName "Out"
t.destroy
expect t.getZone, "Lower", "zone kept after destroy"
t.set "", "Visible", True
t.destroyInTransaction "Gone"

' Failures the script sees.
On Error Resume Next
t.set "", "When", Now
expect Err.Description, "Illegal Argument Exception, unsupported value type", "unsupported value"
Err.Clear
t.execute CreateObject("QVVm6.Animation")
expect Err.Number, 430, "a non-list is refused by the type library"
Err.Clear
id = t.commandCallback
expect Err.Number, 0, "callback id"
On Error Goto 0

If failures = 0 Then WScript.Echo "titles.vbs ok"
