Begin Form MessageForm
   Caption     = "ZYR Setup"
   BorderStyle = 3
   ControlBox  = False
   MaxButton   = False
   MinButton   = False
   Width       = 5655
   Height      = 2400
   Begin Label Message
      BackColor = &H8000000F&
      Left   = 300
      Top    = 270
      Width  = 4900
      Height = 900
   End
   Begin CommandButton OkButton
      Caption = "OK"
      Default = True
      Cancel  = True
      Left    = 2265
      Top     = 1320
      Width   = 1125
      Height  = 345
   End
   ' Last: the panel lies under the other controls.
   Begin SSPanel Panel
      Left        = 0
      Top         = 0
      Width       = 5655
      Height      = 1980
      BevelWidth  = 2
      BorderWidth = 3
      BevelInner  = 1
   End
End
