' SyncProgress: what the sync is doing, with Cancel; then what it did, with OK.
Begin Form SyncProgress
   Caption     = "Sync"
   BorderStyle = 3
   ControlBox  = False
   Width       = 5940
   Height      = 2700
   Begin Text3D Status
      Left        = 165
      Top         = 165
      Width       = 5460
      Height      = 1530
      BackColor   = &H00C0C0C0&
      FontBold    = False
      AlignVer    = 0
      AlignHor    = 0
      Caption     = ""
   End
   Begin CommandButton Action
      Caption     = "Cancel"
      Default     = True
      Cancel      = True
      Left        = 4500
      Top         = 1860
      Width       = 1125
      Height      = 345
   End
End
